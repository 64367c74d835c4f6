import QtQuick
import Pemberlux.Components

// An offline video that matches the search; it has no commands.
SearchHitTile {
    narrow: false
    commands: false
}
