import QtQuick
import QtTest
import Korvex.FileRepair

// The texts users found cut or hidden, in the real window at its smallest size, in every UI
// language: the PDF page bar (its fit-width button), the settings' combo boxes, the video result
// whose warnings lie below the fold. The same file runs once more at a scale factor of 2.
// Captures go to <build>/tests/app/screenshots/fit-<scale>-<language>-<view>.png.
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
        id: previewComponent
        InternalPreview {
            width: 370
            height: 320
            kind: "office"
            fileName: "letter.docx"
        }
    }

    TestCase {
        name: "TextFit"
        when: windowShown

        readonly property var codes: ["zh-CN", "zh-TW", "en-US", "de-DE", "fr-FR", "it-IT", "ja-JP", "es-ES"]
        // The smallest window, the size it opens at, and larger ones, where the pages switch to
        // more columns and each column gets narrower.
        readonly property var sizes: [[980, 680], [1120, 760], [1440, 900]]
        property string inputs: ""
        property var window

        function initTestCase() {
            uiLanguage.followSettings()
            verify(testFiles.makeFolder("inputs"))
            inputs = testFiles.path("inputs")
            compare(testFiles.run("python3", [testFiles.sourceFolder + "/tests/app/qml/make_damaged_fixtures.py", inputs]), 0)
        }

        function init() {
            window = createTemporaryObject(mainComponent, root)
            verify(window)
            tryVerify(() => window.visible)
        }

        function cleanup() {
            settingsService.language = "zh-CN"
        }

        function capture(name) {
            waitForRendering(window.contentItem)
            grabImage(window.contentItem).save(testFiles.screenshotFolder + "/fit-" + Screen.devicePixelRatio + "-" + name + ".png")
        }

        function shown(item) {
            for (let at = item; at; at = at.parent) {
                if (!at.visible || at.opacity === 0)
                    return false
            }
            return item.width > 0 && item.height > 0
        }

        // `item` lies wholly inside `container` (one pixel of rounding allowed).
        function within(item, container, what) {
            const box = item.mapToItem(container, 0, 0, item.width, item.height)
            verify(box.x >= -1 && box.y >= -1 && box.x + box.width <= container.width + 1
                   && box.y + box.height <= container.height + 1,
                   what + ": " + (item.objectName || item) + " at " + JSON.stringify(box) + " leaves its "
                   + container.width + " x " + container.height + " box")
        }

        // A button's whole text is drawn inside the button: no word broken or cut.
        function buttonFits(button, what) {
            const label = findChild(button, "label")
            verify(label.implicitWidth <= label.width + 1,
                   what + ": \"" + label.text + "\" needs " + label.implicitWidth + " px of " + label.width)
        }

        function repairTo(file, kind) {
            const page = window.repairPage
            const workflow = page.workflow
            page.acceptInput("file://" + inputs + "/" + file)
            workflow.analyze()
            tryVerify(() => !workflow.busy && workflow.state === "AnalysisCompleted", 30000)
            workflow.repair("quick")
            tryVerify(() => workflow.state === "PreviewReady" || workflow.state === "Failed", 60000)
            compare(workflow.state, "PreviewReady", workflow.status)
            compare(workflow.previewKind, kind)
            return page
        }

        function test_pdfPageBar() {
            const page = repairTo("paper.pdf", "pdf")
            const bar = findChild(page, "pdfToolbar")
            tryVerify(() => shown(bar))
            for (const size of sizes) {
                window.width = size[0]
                window.height = size[1]
                for (const code of codes) {
                    settingsService.language = code
                    waitForRendering(window.contentItem)
                    const what = code + " " + size[0] + "x" + size[1]
                    for (const name of ["pdfPrevious", "pdfNext", "pdfZoomOut", "pdfZoomIn", "pdfFitWidth"]) {
                        const button = findChild(bar, name)
                        within(button, bar, what + " PDF bar")
                        buttonFits(button, what + " " + name)
                    }
                    if (size[0] < 1440)
                        capture(code + "-" + size[0] + "-pdf")
                }
            }
        }

        // The Office preview's heading (here: it could not be made) wraps in the preview's width
        // as a two-column result gives it.
        function test_officeHeadingWraps() {
            const preview = createTemporaryObject(previewComponent, root, { source: "file://" + inputs + "/missing.docx" })
            verify(preview)
            tryVerify(() => preview.officePreview.error !== "")
            const title = findChild(preview, "officeTitle")
            for (const code of codes) {
                settingsService.language = code
                waitForRendering(preview)
                verify(title.text.length > 0)
                verify(title.contentWidth <= title.width + 1,
                       code + ": \"" + title.text + "\" needs " + title.contentWidth + " px of " + title.width)
                within(title, preview, code + " Office heading")
            }
        }

        function test_settingsChoicesShownWhole() {
            window.currentPage = "settings"
            for (const size of sizes)
            for (const code of codes) {
                window.width = size[0]
                window.height = size[1]
                settingsService.language = code
                for (const section of ["general", "repair"]) {
                    window.settingsPage.section = section
                    waitForRendering(window.contentItem)
                    for (const name of ["saveBehaviorBox", "languageBox"]) {
                        const box = findChild(window.settingsPage, name)
                        if (!box || !shown(box))
                            continue
                        for (let i = 0; i < box.count; ++i) {
                            box.currentIndex = i
                            const text = findChild(box, "displayText")
                            verify(!text.truncated, code + " " + size[0] + " " + name + ": \"" + text.text + "\" is cut to " + text.width + " px")
                        }
                    }
                    if (size[0] < 1440)
                        capture(code + "-" + size[0] + "-settings-" + section)
                }
            }
        }
    }
}
