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

    // A repair under way, for the progress stage (a real one would be over before every language
    // was looked at).
    Component {
        id: repairingWorkflow
        QtObject {
            property string state: "Repairing"
            property bool busy: true
            property string inputPath: "/tmp/photo.jpg"
            property string inputName: "photo.jpg"
            property string inputSizeText: "8.8 KB"
            property string samplePath: ""
            property bool sampleRequired: false
            property bool repairFailed: false
            property string status: ""
            property string repairability: ""
            property int progress: 42
            property int repairStep: 1
            property var findings: []
            property var warnings: []
            property bool canAnalyze: false
            property bool canRepair: false
            property string previewKind: "none"
            property url previewUrl
            property string outputName: ""
            property string outputPath: ""
            property string outputSizeText: ""
            property string category: ""
            property string validationMessage: ""
            property bool formatValid: true
            property bool unverified: false
            property string contentLoss: ""
            property string cacheFreeText: "12.0 GB"
            property bool cacheSpaceEnough: true
            readonly property bool hasUnsavedResult: false
            readonly property bool saved: false
            signal saveFinished(bool saved)
            function selectInput(url) {}
            function selectSample(url) {}
            function clearSample() {}
            function analyze() {}
            function repair(mode) {}
            function cancel() {}
            function reset() {}
            function repairAgain() {}
            function revealResult() { return false }
            function saveResult(folder) { return false }
            function exportReport(folder) { return false }
        }
    }

    // Lays a text out as a Text item does, to tell where its lines start.
    TextEdit {
        id: layoutProbe
        visible: false
        readOnly: true
        textFormat: TextEdit.PlainText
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

        function isCjk(code) {
            return (code >= 0x3040 && code <= 0x30FF) || (code >= 0x3400 && code <= 0x9FFF)
                || (code >= 0xFF00 && code <= 0xFFEF) || (code >= 0x3000 && code <= 0x303F)
        }

        // A Japanese word written in katakana (with its prolonged sound mark) is one word.
        function isKatakana(code) {
            return (code >= 0x30A0 && code <= 0x30FF) || (code >= 0x31F0 && code <= 0x31FF)
        }

        function isHan(code) {
            return (code >= 0x4E00 && code <= 0x9FFF) || (code >= 0x3400 && code <= 0x4DBF)
        }

        // Whether a line may start at `at`: after a space, a hyphen or a slash; in Chinese and
        // Japanese between two characters unless the text joined them with a word joiner or, in a
        // name, heading or badge (no sentence punctuation), both belong to one word: in katakana,
        // or, in Japanese (written with kana), in kanji (処理 is one word, 処 / 理 a broken one).
        // Running Japanese text breaks between any two characters, as it is typeset.
        function breakAllowed(text, at) {
            const before = text[at - 1]
            const after = text[at]
            if (/[\s\u200B\-\/\u2010]/.test(before) || /\s/.test(after))
                return true
            if (before === "\u2060" || after === "\u2060")
                return false
            const b = before.charCodeAt(0)
            const a = after.charCodeAt(0)
            const label = !/[。、]/.test(text)
            if (isKatakana(b) && isKatakana(a) && label)
                return false
            if (isHan(b) && isHan(a) && label && /[\u3040-\u30FF]/.test(text))
                return false
            return isCjk(b) || isCjk(a)
        }

        // The nearest box drawn around `item` (a rectangle with a fill or a border), below the
        // view it scrolls in; null when there is none.
        function drawnBox(item) {
            for (let at = item.parent; at && !isFlickable(at); at = at.parent) {
                if (at.border !== undefined && at.radius !== undefined && at.color !== undefined
                        && (at.color.a > 0 || (at.border.width > 0 && at.border.color.a > 0)))
                    return at
            }
            return null
        }

        // Where the text's lines are drawn, in the item's coordinates: its content placed by its
        // alignment inside the item less its padding.
        function drawnLines(item) {
            const left = item.leftPadding || 0
            const top = item.topPadding || 0
            const innerWidth = item.width - left - (item.rightPadding || 0)
            const innerHeight = item.height - top - (item.bottomPadding || 0)
            const h = item.horizontalAlignment === Text.AlignRight ? 1 : item.horizontalAlignment === Text.AlignHCenter ? 0.5 : 0
            const v = item.verticalAlignment === Text.AlignBottom ? 1 : item.verticalAlignment === Text.AlignVCenter ? 0.5 : 0
            const width = Math.min(item.contentWidth, innerWidth)
            // A text that clips itself is drawn no further than its own box.
            const height = item.clip ? Math.min(item.contentHeight, innerHeight) : item.contentHeight
            return { x: left + (innerWidth - width) * h, y: top + (innerHeight - height) * v,
                     width: width, height: height }
        }

        // The offsets where the text's lines start, from a text edit laid out as the text is; null
        // when the two are not laid out alike.
        function lineStarts(item) {
            layoutProbe.font = item.font
            layoutProbe.width = item.width
            layoutProbe.wrapMode = item.wrapMode
            layoutProbe.text = item.text
            if (layoutProbe.lineCount !== item.lineCount)
                return null
            const starts = []
            const lineHeight = layoutProbe.contentHeight / layoutProbe.lineCount
            for (let line = 1; line < layoutProbe.lineCount; ++line)
                starts.push(layoutProbe.positionAt(0, (line + 0.5) * lineHeight))
            return starts
        }

        function isFlickable(item) {
            return item.contentY !== undefined && item.flicking !== undefined
        }

        // Every text shown on the window: drawn whole inside its own box (nothing cut, nothing drawn
        // over what lies below it), no word broken across lines, no elided text, and inside the
        // clipping box it sits in.
        function checkTexts(item, what, failures) {
            if (!item.visible || item.opacity === 0)
                return
            if (item.text !== undefined && item.contentWidth !== undefined && item.wrapMode !== undefined
                    && typeof item.text === "string" && item.text.trim() !== "" && item.width > 0 && item.height > 0
                    && item.textFormat !== Text.RichText && item.textFormat !== Text.StyledText
                    && item.textFormat !== Text.MarkdownText) {
                const name = "\"" + item.text.replace(/\u2060/g, "").slice(0, 60) + "\""
                // A path is elided in its middle by design; any other elided text is cut.
                if (item.truncated && item.elide !== Text.ElideMiddle)
                    failures.push(what + ": " + name + " is elided")
                if (item.contentWidth > item.width + 1 && item.horizontalAlignment !== Text.AlignHCenter)
                    failures.push(what + ": " + name + " is " + item.contentWidth + " px wide in " + item.width)
                if (item.contentHeight > item.height + 1 && item.clip !== true)
                    failures.push(what + ": " + name + " is " + item.contentHeight + " px high in " + item.height
                                  + ", drawn over what lies below")
                if (item.wrapMode !== Text.NoWrap && item.lineCount > 1 && item.text.indexOf("\n") < 0) {
                    const starts = lineStarts(item)
                    if (starts === null)
                        failures.push(what + ": " + name + " is laid out in " + item.lineCount + " lines, a text edit in "
                                      + layoutProbe.lineCount)
                    for (const at of starts || []) {
                        if (at > 0 && at < item.text.length && !breakAllowed(item.text, at)) {
                            failures.push(what + ": " + name + " breaks inside a word before \""
                                          + item.text.slice(at, at + 12).replace(/\u2060/g, "") + "\"")
                            break
                        }
                    }
                }
                // Inside the box drawn around it: a line past its border (a notice that does not
                // grow with its text) is drawn over whatever lies below the box.
                const box = drawnBox(item)
                if (box !== null) {
                    const lines = drawnLines(item)
                    const at = item.mapToItem(box, lines.x, lines.y, lines.width, lines.height)
                    if (at.x < -1 || at.y < -1 || at.x + at.width > box.width + 1 || at.y + at.height > box.height + 1)
                        failures.push(what + ": " + name + " is drawn at " + JSON.stringify(at) + ", outside the "
                                      + box.width + " x " + box.height + " box " + (box.objectName || box) + " around it")
                }
                for (let at = item.parent; at && !isFlickable(at); at = at.parent) {
                    if (at.clip) {
                        const box = item.mapToItem(at, 0, 0, item.width, Math.min(item.height, item.contentHeight))
                        if (box.x < -1 || box.y < -1 || box.x + box.width > at.width + 1 || box.y + box.height > at.height + 1)
                            failures.push(what + ": " + name + " is cut by " + (at.objectName || at))
                        break
                    }
                }
            }
            for (let i = 0; i < item.children.length; ++i)
                checkTexts(item.children[i], what, failures)
        }

        function pageFits(what) {
            waitForRendering(window.contentItem)
            const failures = []
            checkTexts(window.contentItem, what, failures)
            return failures
        }

        // Every page and stage at the smallest window in every language (and, in the second run, at
        // a scale factor of 2).
        function test_everyPageFits() {
            const page = window.repairPage
            const failures = []
            const views = [
                ["welcome", () => { window.currentPage = "repair" }],
                ["settings-general", () => { window.currentPage = "settings"; window.settingsPage.section = "general" }],
                ["settings-repair", () => { window.settingsPage.section = "repair" }],
                ["settings-privacy", () => { window.settingsPage.section = "privacy" }],
                ["settings-license", () => { window.settingsPage.section = "license" }],
                ["settings-agreement", () => { window.settingsPage.section = "agreement" }],
                ["settings-privacyPolicy", () => { window.settingsPage.section = "privacyPolicy" }],
                ["account", () => { window.currentPage = "account" }],
                ["help", () => { window.currentPage = "help" }]
            ]
            const visit = (list) => {
                for (const code of codes) {
                    settingsService.language = code
                    for (const view of list) {
                        view[1]()
                        const found = pageFits(code + " " + view[0])
                        for (const f of found)
                            failures.push(f)
                        if (found.length > 0)
                            capture(code + "-fail-" + view[0])
                    }
                }
            }
            visit(views)
            window.currentPage = "repair"
            page.acceptInput("file://" + inputs + "/photo.jpg")
            page.workflow.analyze()
            tryVerify(() => !page.workflow.busy && page.workflow.state === "AnalysisCompleted", 30000)
            visit([["analysis", () => { window.currentPage = "repair"; page.advancedRepairView = false }],
                   ["advanced", () => { page.advancedRepairView = true }]])
            page.advancedRepairView = false
            page.workflow.repair("quick")
            tryVerify(() => page.workflow.state === "PreviewReady" || page.workflow.state === "Failed", 60000)
            compare(page.workflow.state, "PreviewReady", page.workflow.status)
            visit([["result", () => { window.currentPage = "repair" }]])
            // The header's badges share its row with the unsaved-result badge while a result waits.
            visit([["help-unsaved", () => { window.currentPage = "help" }],
                   ["account-unsaved", () => { window.currentPage = "account" }],
                   ["settings-unsaved", () => { window.currentPage = "settings"; window.settingsPage.section = "general" }]])
            window.currentPage = "repair"
            page.workflow = createTemporaryObject(repairingWorkflow, root)
            visit([["progress", () => { window.currentPage = "repair" }]])
            verify(findChild(page, "repairStage"), "no progress stage shown")
            for (const f of failures)
                console.warn(f)
            verify(failures.length === 0, failures.length + " texts do not fit (listed above)")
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
