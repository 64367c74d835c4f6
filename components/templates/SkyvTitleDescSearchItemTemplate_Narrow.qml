// A recorded-television hit in its title or description. Narrow layout.
ItemTile {
    required property var item

    narrow: true
    title: item ? item.Title : ""
    subtitle: item ? item.PreTextSearchText + item.SearchText + item.PostTextSearchText : ""
}
