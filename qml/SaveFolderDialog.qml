import QtQuick
import Korvex.FileRepair
import QtQuick.Controls.Basic
import QtQuick.Layouts
import Qt.labs.folderlistmodel

// The folder a result or report is written into. It opens in `startFolder`; accepting takes the
// folder being shown, unless the user chose one of its subfolders, which is then the target.
// Nothing is highlighted by itself, and a chosen folder is kept by its address: when it is removed
// meanwhile, the target does not move to a neighbour (the save then fails and says why).
// A path can be typed or pasted into the path field (Enter goes there, or accepts the folder
// already shown), and a new folder can be made here. Keys: the arrows choose a subfolder, Enter
// opens it (or accepts when none is chosen), Backspace or Alt+Up goes up, Escape cancels.
// Its texts are the repair page's.
Dialog {
    id: dialog

    // Where the dialog opens (set by the page before open()).
    property url startFolder
    // The folder listed, and the target: the listed folder itself or the subfolder chosen.
    property url currentFolder
    property url selectedFolder
    property string acceptText: qsTranslate("RepairPage", "保存到此文件夹")
    property string chosenAcceptText: qsTranslate("RepairPage", "保存到所选文件夹")
    // What went wrong with the last typed path or new folder, in the user's words ("" when nothing).
    property string problem: ""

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
        dialog.problem = ""
        pathField.text = dialog.localPath(url)
        folderList.currentIndex = -1
    }

    function goUp() {
        const parent = dialog.parentOf(dialog.currentFolder)
        if (parent !== "")
            dialog.showFolder(parent)
    }

    // A click chooses a subfolder as the target; a second click leaves the shown folder as it.
    function choose(url) {
        dialog.selectedFolder = String(dialog.selectedFolder) === String(url) ? dialog.currentFolder : url
    }

    function problemText(error, path) {
        switch (error) {
        case "": return ""
        case "missing": return qsTranslate("RepairPage", "找不到文件夹“%1”").arg(path)
        case "notFolder": return qsTranslate("RepairPage", "“%1”是文件，不是文件夹").arg(path)
        case "invalid": return qsTranslate("RepairPage", "文件夹名称不能为空，也不能包含“/”")
        case "exists": return qsTranslate("RepairPage", "此处已有名为“%1”的文件夹或文件").arg(path)
        default: return qsTranslate("RepairPage", "无法在此处新建文件夹“%1”").arg(path)
        }
    }

    // Enter in the path field: a folder other than the one shown is opened; the one shown is accepted.
    function goToTyped() {
        const answer = SaveFolders.resolve(pathField.text, dialog.currentFolder)
        if (answer.error !== "") {
            dialog.problem = dialog.problemText(answer.error, pathField.text.trim())
            return
        }
        if (dialog.sameFolder(answer.url, dialog.currentFolder)) {
            if (dialog.subfolderChosen)
                dialog.selectedFolder = dialog.currentFolder
            dialog.accept()
        } else {
            dialog.showFolder(answer.url)
        }
    }

    // Two folder URLs name one folder, whatever slashes end them ("file:///" is the root).
    function sameFolder(a, b) {
        const trim = url => String(url).replace(/([^\/])\/+$/, "$1")
        return trim(a) === trim(b)
    }

    // A path typed but not yet gone to: the folder it names is shown first, so that New folder and
    // Save act on what the field says, not on the folder shown before. False (with the problem
    // shown) when it names no folder.
    function followTypedPath() {
        if (pathField.text.trim() === dialog.localPath(dialog.currentFolder))
            return true
        const answer = SaveFolders.resolve(pathField.text, dialog.currentFolder)
        if (answer.error !== "") {
            dialog.problem = dialog.problemText(answer.error, pathField.text.trim())
            return false
        }
        if (!dialog.sameFolder(answer.url, dialog.currentFolder))
            dialog.showFolder(answer.url)
        return true
    }

    function startNewFolder() {
        if (!dialog.followTypedPath())
            return
        dialog.problem = ""
        newFolderRow.visible = true
        newFolderField.text = ""
        newFolderField.forceActiveFocus()
    }

    // The new folder is made in the folder shown and becomes the target.
    function createNewFolder() {
        const name = newFolderField.text.trim()
        const answer = SaveFolders.create(dialog.currentFolder, name)
        if (answer.error !== "") {
            dialog.problem = dialog.problemText(answer.error, name)
            newFolderField.forceActiveFocus()
            return
        }
        dialog.problem = ""
        newFolderRow.visible = false
        dialog.selectedFolder = answer.url
        folderList.forceActiveFocus()
    }

    // The index of the chosen subfolder in the listing, -1 when none is chosen.
    function chosenIndex() {
        return dialog.subfolderChosen ? folderModel.indexOf(dialog.selectedFolder) : -1
    }

    function chooseIndex(index) {
        if (folderList.count === 0)
            return
        const row = Math.max(0, Math.min(folderList.count - 1, index))
        folderList.currentIndex = row
        dialog.selectedFolder = folderModel.get(row, "fileUrl")
    }

    modal: true
    anchors.centerIn: parent
    width: Math.min(620, (parent ? parent.width : 620) - 40)
    height: Math.min(540, (parent ? parent.height : 540) - 40)
    standardButtons: Dialog.NoButton
    font.family: Theme.fontFamily
    closePolicy: Popup.CloseOnEscape
    focus: true

    onAboutToShow: {
        newFolderRow.visible = false
        dialog.showFolder(dialog.startFolder)
    }
    // The keyboard starts in the list of folders.
    onOpened: folderList.forceActiveFocus()

    FolderListModel {
        id: folderModel
        folder: dialog.currentFolder
        showFiles: false
        showHidden: false
        showDotAndDotDot: false
        sortCaseSensitive: false
    }

    ColumnLayout {
        id: dialogColumn
        anchors.fill: parent
        spacing: 10

        // Backspace (outside the text fields, which use it themselves) and Alt+Up go up.
        Keys.onPressed: (event) => {
            if (event.key === Qt.Key_Backspace || (event.key === Qt.Key_Up && (event.modifiers & Qt.AltModifier))) {
                dialog.goUp()
                event.accepted = true
            }
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: 8
            AppButton {
                objectName: "folderUpButton"
                text: qsTranslate("RepairPage", "上一级")
                variant: "secondary"
                compact: true
                enabled: dialog.parentOf(dialog.currentFolder) !== ""
                onClicked: dialog.goUp()
            }
            AppTextField {
                id: pathField
                objectName: "folderPathField"
                Layout.fillWidth: true
                Layout.minimumWidth: 0
                implicitHeight: 36
                font.pixelSize: Theme.fontControl
                placeholderText: qsTranslate("RepairPage", "输入或粘贴文件夹路径")
                selectByMouse: true
                Accessible.name: qsTranslate("RepairPage", "文件夹路径")
                Keys.onReturnPressed: dialog.goToTyped()
                Keys.onEnterPressed: dialog.goToTyped()
            }
            AppButton {
                objectName: "newFolderButton"
                text: qsTranslate("RepairPage", "新建文件夹")
                variant: "secondary"
                compact: true
                onClicked: dialog.startNewFolder()
            }
        }

        RowLayout {
            id: newFolderRow
            objectName: "newFolderRow"
            Layout.fillWidth: true
            visible: false
            spacing: 8
            AppTextField {
                id: newFolderField
                objectName: "newFolderField"
                Layout.fillWidth: true
                Layout.minimumWidth: 0
                implicitHeight: 36
                font.pixelSize: Theme.fontControl
                placeholderText: qsTranslate("RepairPage", "新文件夹名称")
                Accessible.name: qsTranslate("RepairPage", "新文件夹名称")
                Keys.onReturnPressed: dialog.createNewFolder()
                Keys.onEnterPressed: dialog.createNewFolder()
                Keys.onEscapePressed: (event) => {
                    newFolderRow.visible = false
                    dialog.problem = ""
                    folderList.forceActiveFocus()
                    event.accepted = true
                }
            }
            AppButton {
                objectName: "createFolderButton"
                text: qsTranslate("RepairPage", "创建")
                compact: true
                onClicked: dialog.createNewFolder()
            }
        }

        Label {
            objectName: "folderProblemLabel"
            Layout.fillWidth: true
            visible: dialog.problem !== ""
            text: dialog.problem
            textFormat: Text.PlainText
            wrapMode: Text.Wrap
            color: Theme.textError
            font.family: Theme.fontFamily
            font.pixelSize: Theme.fontSmall
        }

        Rectangle {
            objectName: "folderListFrame"
            Layout.fillWidth: true
            Layout.fillHeight: true
            color: Theme.surface
            radius: Theme.radiusInset
            border.color: folderList.activeFocus ? Theme.accent : Theme.panelBorder
            border.width: folderList.activeFocus ? 2 : 1

            ListView {
                id: folderList
                objectName: "folderList"
                anchors.fill: parent
                anchors.margins: 4
                clip: true
                model: folderModel
                activeFocusOnTab: true
                keyNavigationEnabled: false
                currentIndex: -1
                ScrollBar.vertical: ScrollBar {}
                Accessible.name: qsTranslate("RepairPage", "子文件夹")

                Keys.onPressed: (event) => {
                    if (event.modifiers & Qt.AltModifier)
                        return
                    if (event.key === Qt.Key_Down) {
                        dialog.chooseIndex(dialog.chosenIndex() + 1)
                    } else if (event.key === Qt.Key_Up) {
                        dialog.chooseIndex(dialog.chosenIndex() <= 0 ? 0 : dialog.chosenIndex() - 1)
                    } else if (event.key === Qt.Key_Home) {
                        dialog.chooseIndex(0)
                    } else if (event.key === Qt.Key_End) {
                        dialog.chooseIndex(folderList.count - 1)
                    } else if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter) {
                        if (dialog.subfolderChosen)
                            dialog.showFolder(dialog.selectedFolder)
                        else
                            dialog.accept()
                    } else {
                        return
                    }
                    event.accepted = true
                }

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
                    // The chosen row carries the keyboard's focus border while the list has focus.
                    border.width: folderRow.chosen && folderRow.ListView.view.activeFocus ? 2 : 1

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
                onClicked: {
                    if (dialog.followTypedPath())
                        dialog.accept()
                }
            }
        }
    }
}
