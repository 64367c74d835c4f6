// A recorded-television hit in its captions.
ItemTile {
    required property var item

    title: item ? item.Title : ""
    subtitle: item ? item.SearchCaptionTime + " " + item.PreTextSearchCaption + item.CaptionSearchText + item.PostTextSearchCaption : ""
}
