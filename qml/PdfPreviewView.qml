import QtQuick
import Korvex.FileRepair
import QtQuick.Controls.Basic

// The PDF view of the embedded preview: one page at a time and the page and zoom toolbar.
Item {
    id: view

    // The InternalPreview this view belongs to: its kind, source, services and view.host.player.
    required property var host
    readonly property alias pdfView: pdfView
    objectName: "pdfViewArea"
    visible: view.host.kind === "pdf"
    anchors.fill: parent

    // One page at a time, scrollable, at renderScale pixels per point.
    Flickable {
        id: pdfView
        objectName: "pdfView"

        property int currentPage: 0
        property real renderScale: 1
        // No page is drawn before the first fit: at zoom 1 a page of a few metres would
        // be rendered at full size first.
        property bool fitted: false
        readonly property size pagePoints: view.host.pdfDocument.status === PdfPreviewDocument.Ready
            ? view.host.pdfDocument.pagePointSize(pdfView.currentPage) : Qt.size(0, 0)
        readonly property alias sourceSize: pageImage.sourceSize

        function goToPage(page) {
            if (page < 0 || page >= view.host.pdfDocument.pageCount)
                return
            pdfView.currentPage = page
            pdfView.contentX = 0
            pdfView.contentY = 0
        }
        function goToLocation(page, location, zoom) {
            pdfView.renderScale = zoom
            pdfView.goToPage(page)
            pdfView.contentX = Math.max(0, location.x * zoom)
            pdfView.contentY = Math.max(0, location.y * zoom)
        }
        function scaleToWidth(width, height) {
            if (pdfView.pagePoints.width > 0)
                pdfView.renderScale = Math.max(0.01, width) / pdfView.pagePoints.width
        }

        anchors.left: parent.left
        anchors.right: parent.right
        anchors.top: parent.top
        anchors.bottom: pdfToolbar.top
        anchors.margins: 10
        clip: true
        contentWidth: Math.max(pdfView.width, pageImage.width)
        contentHeight: Math.max(pdfView.height, pageImage.height)
        ScrollBar.vertical: ScrollBar {}
        ScrollBar.horizontal: ScrollBar {}
        onCurrentPageChanged: view.host.clampPdfScale()

        Image {
            id: pageImage
            objectName: "pdfPageImage"
            x: Math.max(0, (pdfView.width - width) / 2)
            width: pdfView.pagePoints.width * pdfView.renderScale
            height: pdfView.pagePoints.height * pdfView.renderScale
            // Drawn by the check's own process, page by page, at the size shown.
            source: view.host.pdfDocument.status === PdfPreviewDocument.Ready && pdfView.fitted
                    ? view.host.pdfDocument.pageSource(pdfView.currentPage) : ""
            sourceSize.width: Math.max(1, Math.min(view.host.maximumPdfPixels,
                                                   Math.round(pageImage.width * Screen.devicePixelRatio)))
            sourceSize.height: Math.max(1, Math.min(view.host.maximumPdfPixels,
                                                    Math.round(pageImage.height * Screen.devicePixelRatio)))
            fillMode: Image.PreserveAspectFit
            asynchronous: true
            cache: false
        }
    }
    // Until the check process has counted the pages and drawn the first one the pane would stay
    // empty: it says that it is loading instead.
    Column {
        objectName: "pdfLoading"
        anchors.centerIn: pdfView
        width: Math.min(pdfView.width - 40, 480)
        spacing: 10
        visible: view.host.pdfDocument.status === PdfPreviewDocument.Loading
                 || (view.host.pdfDocument.status === PdfPreviewDocument.Ready && view.host.pdfDocument.pageCount > 0
                     && (pageImage.status === Image.Null || pageImage.status === Image.Loading))
        BusyIndicator {
            objectName: "pdfBusy"
            anchors.horizontalCenter: parent.horizontalCenter
            running: parent.visible
        }
        Label {
            objectName: "pdfLoadingLabel"
            width: parent.width
            wrapMode: Text.WordWrap
            horizontalAlignment: Text.AlignHCenter
            text: qsTranslate("InternalPreview", "正在读取 PDF 页面…")
            color: Theme.textSecondary
            font.family: Theme.fontFamily
        }
    }
    Label {
        objectName: "pdfDocumentError"
        anchors.centerIn: pdfView
        width: Math.min(pdfView.width - 40, 480)
        visible: view.host.pdfDocument.status === PdfPreviewDocument.Error
        wrapMode: Text.WordWrap
        horizontalAlignment: Text.AlignHCenter
        text: qsTranslate("InternalPreview", "无法读取此 PDF 的页面；修复结果本身不受影响。")
        color: Theme.textError
        font.family: Theme.fontFamily
    }
    // A page the check process could not draw (at this size or at all) says so instead of
    // staying blank.
    Label {
        objectName: "pdfPageError"
        anchors.centerIn: pdfView
        width: Math.min(pdfView.width - 40, 480)
        visible: pageImage.status === Image.Error
        wrapMode: Text.WordWrap
        horizontalAlignment: Text.AlignHCenter
        text: qsTranslate("InternalPreview", "此页无法显示。请缩小页面后重试；修复结果本身不受影响。")
        color: Theme.textError
        font.family: Theme.fontFamily
    }
    // The page bar: page buttons, zoom and fit width. The groups stand side by side where they
    // fit and wrap onto more lines in a narrow preview (long labels, a two-column result), the bar
    // growing with them; nothing is cut.
    Rectangle {
        id: pdfToolbar
        objectName: "pdfToolbar"
        anchors.left: parent.left
        anchors.right: parent.right
        anchors.bottom: parent.bottom
        height: pdfBarFlow.height + 12
        color: Theme.surface
        border.color: Theme.panelBorder

        Flow {
            id: pdfBarFlow
            readonly property real oneLineWidth: pageGroup.width + zoomGroup.width + fitButton.width + 2 * spacing
            anchors.centerIn: parent
            width: Math.min(pdfToolbar.width - 16, oneLineWidth)
            spacing: 8

            Row {
                id: pageGroup
                spacing: 8
                AppButton {
                    objectName: "pdfPrevious"
                    compact: true
                    text: qsTranslate("InternalPreview", "上一页")
                    enabled: pdfView.currentPage > 0
                    onClicked: pdfView.goToPage(pdfView.currentPage - 1)
                }
                // Shown once the pages are counted: before, "1 / 0" would name a page that is not there.
                Label {
                    objectName: "pdfPageLabel"
                    anchors.verticalCenter: parent.verticalCenter
                    visible: view.host.pdfDocument.status === PdfPreviewDocument.Ready && view.host.pdfDocument.pageCount > 0
                    text: visible ? qsTranslate("InternalPreview", "%1 / %2").arg(Math.max(0, pdfView.currentPage + 1)).arg(view.host.pdfDocument.pageCount) : ""
                    color: Theme.textBody
                    font.family: Theme.fontFamily
                }
                AppButton {
                    objectName: "pdfNext"
                    compact: true
                    text: qsTranslate("InternalPreview", "下一页")
                    enabled: pdfView.currentPage + 1 < view.host.pdfDocument.pageCount
                    onClicked: pdfView.goToPage(pdfView.currentPage + 1)
                }
            }
            Row {
                id: zoomGroup
                spacing: 8
                AppButton {
                    objectName: "pdfZoomOut"
                    compact: true
                    implicitWidth: 44
                    text: "−"
                    Accessible.name: qsTranslate("InternalPreview", "缩小")
                    onClicked: view.host.setPdfZoom(Math.max(0.25, pdfView.renderScale / 1.2))
                }
                Label {
                    objectName: "pdfZoomLabel"
                    anchors.verticalCenter: parent.verticalCenter
                    width: 50
                    horizontalAlignment: Text.AlignHCenter
                    text: Math.round(pdfView.renderScale * 100) + "%"
                    color: Theme.textBody
                    font.family: Theme.fontFamily
                }
                AppButton {
                    objectName: "pdfZoomIn"
                    compact: true
                    implicitWidth: 44
                    text: "+"
                    Accessible.name: qsTranslate("InternalPreview", "放大")
                    onClicked: view.host.setPdfZoom(Math.min(5, pdfView.renderScale * 1.2))
                }
            }
            AppButton {
                id: fitButton
                objectName: "pdfFitWidth"
                compact: true
                // Never wider than the bar: a very narrow preview wraps the label instead.
                width: Math.min(implicitWidth, pdfToolbar.width - 16)
                text: qsTranslate("InternalPreview", "适合宽度")
                onClicked: view.host.fitPdfWidth(pdfView.currentPage)
            }
        }
    }
}
