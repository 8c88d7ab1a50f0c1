import QtQuick
import QtTest
import Korvex.FileRepair

// The styled controls from the keyboard: Tab walks them in the order they stand, the control with
// keyboard focus carries the 2 px accent focus border (a click shows none), and Enter presses a
// focused button or toggles a focused switch as Space does.
Item {
    id: root
    width: 640
    height: 480

    Component {
        id: rowComponent
        Column {
            property int firstClicks: 0
            property int navClicks: 0
            property int lastClicks: 0
            x: 20
            y: 20
            spacing: 12
            AppButton {
                objectName: "first"
                text: "开始分析"
                onClicked: parent.firstClicks += 1
            }
            AppSwitch {
                objectName: "switch"
            }
            NavItem {
                objectName: "nav"
                text: "设置"
                onClicked: parent.navClicks += 1
            }
            AppButton {
                objectName: "last"
                text: "取消"
                variant: "secondary"
                compact: true
                onClicked: parent.lastClicks += 1
            }
        }
    }

    TestCase {
        name: "Keyboard"
        when: windowShown

        function sameColor(actual, expected, what) {
            verify(Qt.colorEqual(actual, expected), what + ": " + actual + " is not " + expected)
        }

        function ring(control) {
            return findChild(control, "focusRing")
        }

        function ringShown(control) {
            const found = ring(control)
            verify(found, (control.objectName) + " has no focus ring")
            return found.visible
        }

        function test_tabShowsTheFocusRingInOrder() {
            const row = createTemporaryObject(rowComponent, root)
            verify(row)
            waitForRendering(row)
            const order = ["first", "switch", "nav", "last"].map(name => findChild(row, name))
            for (const control of order)
                verify(!ringShown(control), control.objectName + " shows a ring without focus")
            for (let i = 0; i < order.length; ++i) {
                keyClick(Qt.Key_Tab)
                verify(order[i].activeFocus, "Tab " + (i + 1) + " did not reach " + order[i].objectName)
                for (const control of order)
                    compare(ringShown(control), control === order[i], control.objectName + " after Tab " + (i + 1))
                const shown = ring(order[i])
                compare(shown.border.width, 2)
                sameColor(shown.border.color, "#07964D", order[i].objectName + " ring")
                // The ring lies around the control, not under it.
                const box = shown.mapToItem(order[i], 0, 0, shown.width, shown.height)
                verify(box.x < 0 && box.y < 0 && box.x + box.width > order[i].width && box.y + box.height > order[i].height,
                       order[i].objectName + " ring at " + JSON.stringify(box))
            }
            // Shift+Tab walks back.
            keyClick(Qt.Key_Backtab)
            verify(order[2].activeFocus)
        }

        function test_enterAndSpacePress() {
            const row = createTemporaryObject(rowComponent, root)
            verify(row)
            const first = findChild(row, "first")
            const toggle = findChild(row, "switch")
            first.forceActiveFocus(Qt.TabFocusReason)
            keyClick(Qt.Key_Return)
            compare(row.firstClicks, 1)
            keyClick(Qt.Key_Enter)
            compare(row.firstClicks, 2)
            keyClick(Qt.Key_Space)
            compare(row.firstClicks, 3)
            toggle.forceActiveFocus(Qt.TabFocusReason)
            keyClick(Qt.Key_Return)
            verify(toggle.checked)
            keyClick(Qt.Key_Space)
            verify(!toggle.checked)
            findChild(row, "nav").forceActiveFocus(Qt.TabFocusReason)
            keyClick(Qt.Key_Return)
            compare(row.navClicks, 1)
            findChild(row, "last").forceActiveFocus(Qt.TabFocusReason)
            keyClick(Qt.Key_Enter)
            compare(row.lastClicks, 1)
        }

        // A click gives focus without the keyboard's ring.
        function test_clickShowsNoRing() {
            const row = createTemporaryObject(rowComponent, root)
            verify(row)
            waitForRendering(row)
            const first = findChild(row, "first")
            mouseClick(first)
            compare(row.firstClicks, 1)
            verify(!ringShown(first))
        }
    }
}
