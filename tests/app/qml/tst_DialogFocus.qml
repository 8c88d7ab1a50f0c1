import QtQuick
import QtTest
import Korvex.FileRepair

// The keyboard focus once a dialog closes: the control the focus goes back to shows the focus ring
// and takes Enter, whether the dialog was opened from the keyboard (Ctrl+O on the sidebar) or by a
// button. The preview's seek slider shows the same ring as every other control.
Item {
    id: root
    width: 200
    height: 200

    Component {
        id: mainComponent
        Main {
            width: 980
            height: 680
        }
    }

    Component {
        id: sliderComponent
        PreviewSeekSlider {
            width: 300
            preview: QtObject {
                property QtObject player: QtObject {
                    property real duration: 10000
                    property real position: 2500
                    property bool seekable: true
                    function setPosition(at) { position = at }
                }
            }
        }
    }

    TestCase {
        name: "DialogFocus"
        when: windowShown

        property string inputs: ""
        property var window

        function initTestCase() {
            verify(testFiles.makeFolder("inputs"))
            inputs = testFiles.path("inputs")
            compare(testFiles.run("python3", [testFiles.sourceFolder + "/tests/app/qml/make_damaged_fixtures.py", inputs]), 0)
        }

        function init() {
            window = createTemporaryObject(mainComponent, root)
            verify(window)
            tryVerify(() => window.visible)
            waitForRendering(window.contentItem)
        }

        function ringShown(control) {
            const ring = findChild(control, "focusRing")
            verify(ring, (control.objectName || control) + " has no focus ring")
            return ring.visible
        }

        function tabTo(name) {
            for (let i = 0; i < 40; ++i) {
                const focused = window.activeFocusItem
                if (focused && focused.objectName === name)
                    return focused
                keyClick(Qt.Key_Tab)
            }
            fail("Tab never reached " + name)
        }

        // Escape closes the dialog; the focus is back on `control` with its ring once it has settled.
        function closeAndExpectRing(dialog, control) {
            keyClick(Qt.Key_Escape)
            tryVerify(() => !dialog.visible)
            tryVerify(() => control.activeFocus, 5000, (control.objectName || control) + " did not get the focus back")
            tryVerify(() => ringShown(control), 5000, (control.objectName || control) + " shows no ring after the dialog")
        }

        function test_ctrlOFromTheSidebar() {
            const nav = tabTo("navSettings")
            verify(ringShown(nav))
            const dialog = findChild(window.repairPage, "inputDialog")
            keyClick(Qt.Key_O, Qt.ControlModifier)
            tryVerify(() => dialog.visible)
            closeAndExpectRing(dialog, nav)
            compare(window.currentPage, "repair")
            keyClick(Qt.Key_Return)
            compare(window.currentPage, "settings")
        }

        // "Change file" by the keyboard: the focus comes back to the button (or the button the
        // stage offers next), with its ring, and Enter presses it.
        function test_changeFileByKeyboard() {
            window.repairPage.acceptInput("file://" + inputs + "/paper.pdf")
            const button = findChild(window.repairPage, "changeFileButton")
            tryVerify(() => button.visible)
            tabTo("changeFileButton")
            const dialog = findChild(window.repairPage, "inputDialog")
            keyClick(Qt.Key_Return)
            tryVerify(() => dialog.visible)
            keyClick(Qt.Key_Escape)
            tryVerify(() => !dialog.visible)
            tryVerify(() => window.activeFocusItem && window.activeFocusItem.objectName !== ""
                      && ringShown(window.activeFocusItem), 5000, "no ring after the dialog")
            const focused = window.activeFocusItem.objectName
            if (focused === "changeFileButton") {
                keyClick(Qt.Key_Return)
                tryVerify(() => dialog.visible, 5000, "Enter on the change file button opened no dialog")
                keyClick(Qt.Key_Escape)
                tryVerify(() => !dialog.visible)
            } else {
                compare(focused, "analyzeButton")
                keyClick(Qt.Key_Return)
                tryVerify(() => window.repairPage.workflow.state !== "FileSelected", 5000, "Enter started no analysis")
                tryVerify(() => !window.repairPage.workflow.busy, 30000)
            }
        }

        // A settings confirmation opened with the mouse: the focus goes back to the button and shows.
        function test_confirmDialogOpenedByMouse() {
            window.currentPage = "settings"
            window.settingsPage.section = "repair"
            waitForRendering(window.contentItem)
            const button = findChild(window.settingsPage, "clearExpiredButton")
            tryVerify(() => button.visible && button.width > 0)
            button.forceActiveFocus(Qt.MouseFocusReason)
            button.clicked()
            const dialog = findChild(window.settingsPage, "cacheConfirmDialog")
            tryVerify(() => dialog.opened)
            closeAndExpectRing(dialog, button)
        }

        function test_seekSliderShowsTheFocusRing() {
            const slider = createTemporaryObject(sliderComponent, window.contentItem)
            verify(slider)
            slider.forceActiveFocus(Qt.TabFocusReason)
            verify(slider.visualFocus)
            const handle = findChild(slider, "handle")
            verify(ringShown(handle))
            compare(handle.border.width, 1)
            slider.forceActiveFocus(Qt.MouseFocusReason)
            slider.focusReason = Qt.MouseFocusReason
            verify(!ringShown(handle))
        }
    }
}
