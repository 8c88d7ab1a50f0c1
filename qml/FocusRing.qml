import QtQuick
import Korvex.FileRepair

// The keyboard focus border of a styled control: 2 px of the accent just outside the control's
// background, shown while the control has focus from the keyboard (not after a click). Placed as
// a child of the control's background.
Rectangle {
    id: ring
    objectName: "focusRing"

    // Whether the control shows keyboard focus (its visualFocus) and the radius of its background.
    property bool shown: false
    property real controlRadius: 0

    visible: ring.shown
    anchors.fill: parent
    anchors.margins: -3
    radius: ring.controlRadius + 3
    color: "transparent"
    border.color: Theme.accent
    border.width: 2
}
