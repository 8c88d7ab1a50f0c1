import QtQuick
import Korvex.FileRepair
import QtQuick.Controls.Basic

// The seek slider of the embedded preview's video and audio views: it follows the player's
// position except while it is held, and seeks when moved by hand. Its handle shows keyboard
// focus with the window's focus ring, as every other control does.
Slider {
    id: slider
    required property var preview
    from: 0
    to: Math.max(1, slider.preview.player.duration)
    enabled: slider.preview.player.seekable
    onMoved: slider.preview.player.setPosition(slider.value)
    Binding on value {
        when: !slider.pressed
        value: slider.preview.player.position
    }

    handle: Rectangle {
        objectName: "handle"
        x: slider.leftPadding + slider.visualPosition * (slider.availableWidth - width)
        y: slider.topPadding + (slider.availableHeight - height) / 2
        implicitWidth: 28
        implicitHeight: 28
        radius: width / 2
        color: slider.pressed ? slider.palette.light : slider.palette.window
        border.width: 1
        border.color: slider.enabled ? slider.palette.mid : slider.palette.midlight

        FocusRing {
            shown: slider.visualFocus
            controlRadius: 14
        }
    }
}
