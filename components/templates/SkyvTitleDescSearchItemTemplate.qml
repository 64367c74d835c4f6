// A recorded-television hit in its title or description.
ItemTile {
    required property var item

    title: item ? item.Title : ""
    subtitle: item ? item.PreTextSearchText + item.SearchText + item.PostTextSearchText : ""
}
