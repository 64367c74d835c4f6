import QtQuick
import Pemberlux.Components

// A video found in a library, the shared collection or the workspace; narrow layout.
SearchHitTile {
    narrow: true
}
