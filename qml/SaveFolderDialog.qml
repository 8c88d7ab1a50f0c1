import QtQuick
import Korvex.FileRepair
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Qt.labs.folderlistmodel

// The folder a result or report is written into. It opens in `startFolder`; accepting takes the
// folder being shown, unless the user clicked one of its subfolders, which is then the target.
// Nothing is highlighted by itself, and a chosen folder is kept by its address: when it is removed
// meanwhile, the target does not move to a neighbour (the save then fails and says why).
// Its texts are the repair page's.
Dialog {
    id: dialog

    // Where the dialog opens (set by the page before open()).
    property url startFolder
    // The folder listed, and the target: the listed folder itself or the subfolder clicked.
    property url currentFolder
    property url selectedFolder
    property string acceptText: qsTranslate("RepairPage", "保存到此文件夹")
    property string chosenAcceptText: qsTranslate("RepairPage", "保存到所选文件夹")

    readonly property bool subfolderChosen: String(dialog.selectedFolder) !== String(dialog.currentFolder)

    function localPath(url) {
        const text = String(url)
        return text.startsWith("file://") ? decodeURIComponent(text.substring(7)) : text
    }

    // The folder above `url` ("" above the root).
    function parentOf(url) {
        const text = String(url).replace(/\/+$/, "")
        const slash = text.lastIndexOf("/")
        if (!text.startsWith("file://") || slash < 7)
            return ""
        const parent = text.substring(0, slash)
        return parent === "file://" ? "file:///" : parent
    }

    function showFolder(url) {
        dialog.currentFolder = url
        dialog.selectedFolder = url
    }

    // A click chooses a subfolder as the target; a second click leaves the shown folder as it.
    function choose(url) {
        dialog.selectedFolder = String(dialog.selectedFolder) === String(url) ? dialog.currentFolder : url
    }

    modal: true
    anchors.centerIn: parent
    width: Math.min(620, (parent ? parent.width : 620) - 40)
    height: Math.min(500, (parent ? parent.height : 500) - 40)
    standardButtons: Dialog.NoButton
    font.family: Theme.fontFamily

    onAboutToShow: dialog.showFolder(dialog.startFolder)

    FolderListModel {
        id: folderModel
        folder: dialog.currentFolder
        showFiles: false
        showHidden: false
        showDotAndDotDot: false
        sortCaseSensitive: false
    }

    ColumnLayout {
        anchors.fill: parent
        spacing: 10

        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            AppButton {
                objectName: "folderUpButton"
                text: qsTranslate("RepairPage", "上一级")
                variant: "secondary"
                compact: true
                enabled: dialog.parentOf(dialog.currentFolder) !== ""
                onClicked: dialog.showFolder(dialog.parentOf(dialog.currentFolder))
            }
            Label {
                id: shownFolderLabel
                objectName: "shownFolderLabel"
                textFormat: Text.PlainText
                Layout.fillWidth: true
                Layout.minimumWidth: 0
                text: dialog.localPath(dialog.currentFolder)
                elide: Text.ElideMiddle
                color: Theme.textBody
                font.family: Theme.fontFamily
                font.bold: true
            }
        }

        Rectangle {
            Layout.fillWidth: true
            Layout.fillHeight: true
            color: Theme.surface
            radius: Theme.radiusInset
            border.color: Theme.panelBorder

            ListView {
                id: folderList
                objectName: "folderList"
                anchors.fill: parent
                anchors.margins: 4
                clip: true
                model: folderModel
                ScrollBar.vertical: ScrollBar {}

                delegate: Rectangle {
                    id: folderRow
                    objectName: "folderRow"
                    required property string fileName
                    required property url fileUrl
                    readonly property bool chosen: String(dialog.selectedFolder) === String(folderRow.fileUrl) // qmllint disable unqualified
                    width: folderRow.ListView.view.width
                    height: Math.max(36, folderName.implicitHeight + 14)
                    radius: Theme.radiusCompact
                    color: folderRow.chosen ? Theme.successFill : folderMouse.containsMouse ? Theme.subtleFill : "transparent"
                    border.color: folderRow.chosen ? Theme.accent : "transparent"

                    Label {
                        id: folderName
                        objectName: "folderName"
                        textFormat: Text.PlainText
                        anchors.left: parent.left
                        anchors.right: parent.right
                        anchors.verticalCenter: parent.verticalCenter
                        anchors.leftMargin: 12
                        anchors.rightMargin: 12
                        text: folderRow.fileName
                        elide: Text.ElideMiddle
                        color: folderRow.chosen ? Theme.textSuccess : Theme.textBody
                        font.family: Theme.fontFamily
                        font.bold: folderRow.chosen
                    }
                    MouseArea {
                        id: folderMouse
                        anchors.fill: parent
                        hoverEnabled: true
                        onClicked: dialog.choose(folderRow.fileUrl) // qmllint disable unqualified
                        onDoubleClicked: dialog.showFolder(folderRow.fileUrl) // qmllint disable unqualified
                    }
                }

                Label {
                    objectName: "noSubfoldersLabel"
                    anchors.centerIn: parent
                    width: parent.width - 24
                    horizontalAlignment: Text.AlignHCenter
                    visible: folderList.count === 0
                    text: qsTranslate("RepairPage", "此文件夹中没有子文件夹")
                    wrapMode: Text.Wrap
                    color: Theme.textFaint
                    font.family: Theme.fontFamily
                }
            }
        }

        Label {
            objectName: "folderHintLabel"
            Layout.fillWidth: true
            text: qsTranslate("RepairPage", "单击子文件夹可选中它，双击可打开它。")
            wrapMode: Text.Wrap
            color: Theme.textCaption
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontCaption
        }
        Label {
            objectName: "targetFolderLabel"
            textFormat: Text.PlainText
            Layout.fillWidth: true
            text: qsTranslate("RepairPage", "目标文件夹：%1").arg(dialog.localPath(dialog.selectedFolder))
            elide: Text.ElideMiddle
            color: Theme.textSecondary
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontSmall
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            Item {
                Layout.fillWidth: true
            }
            AppButton {
                objectName: "folderCancelButton"
                text: qsTranslate("RepairPage", "取消")
                variant: "secondary"
                compact: true
                onClicked: dialog.reject()
            }
            AppButton {
                objectName: "folderAcceptButton"
                text: dialog.subfolderChosen ? dialog.chosenAcceptText : dialog.acceptText
                compact: true
                enabled: String(dialog.selectedFolder) !== ""
                onClicked: dialog.accept()
            }
        }
    }
}
