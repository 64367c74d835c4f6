// A category of a library as a folder. Narrow layout.
ItemTile {
    required property var item

    narrow: true
    title: item ? item.Name : ""
    subtitle: item ? item.VideosAndCategoriesCountMadePretty : ""
}
