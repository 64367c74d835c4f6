// A category of a library as a folder.
ItemTile {
    required property var item

    title: item ? item.Name : ""
    subtitle: item ? item.VideosAndCategoriesCountMadePretty : ""
}
