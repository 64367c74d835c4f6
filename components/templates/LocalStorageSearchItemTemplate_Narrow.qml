import QtQuick
import Pemberlux.Components

// An offline video that matches the search; it has no commands; narrow layout.
SearchHitTile {
    narrow: true
    commands: false
}
