// A recorded-television hit in its captions. Narrow layout.
ItemTile {
    required property var item

    narrow: true
    title: item ? item.Title : ""
    subtitle: item ? item.SearchCaptionTime + " " + item.PreTextSearchCaption + item.CaptionSearchText + item.PostTextSearchCaption : ""
}
