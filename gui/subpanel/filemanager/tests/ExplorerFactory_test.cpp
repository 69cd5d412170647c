// The explorer's model factory: the tree by parent id and after a rename, the size texts with their
// two steps, which rows may be checked and renamed, and the rename editor's text, suffix, length limit
// and refused characters, read back through the toolkit's model as the file list shows them.
#include <subpanelfilemanager/FileManagerExplorerFactory.h>

#include <xvfb/QtEnvironment.h>

#include <vxtoolkit/VXLineEdit.h>
#include <vxtoolkit/VXTreeModel.h>

#include <QSignalSpy>
#include <QWidget>

#include <gtest/gtest.h>

#include <string>
#include <vector>

static const auto* const kEnv = ::testing::AddGlobalTestEnvironment(new xvfb::QtEnvironment);

namespace {

using Info = FileManagerDefine::_tagFileInfo;
using Category = FileManagerDefine::_emINFO_TYPE;

Info item(int id, int parent, const std::wstring& name, bool folder = false, int size = 1) {
    Info e;
    e.iID = id;
    e.iParentID = parent;
    e.wstrName = name;
    e.bIsFolder = folder;
    e.iSize = size;
    e.iYear = 2026;
    e.iMonth = 3;
    e.iDay = id % 28 + 1;
    e.iHour = 9;
    e.iMinute = 5;
    e.iSecond = 0;
    return e;
}

FileManagerDefine::_tagFileParam list(std::vector<Info> items) {
    FileManagerDefine::_tagFileParam p;
    p.num = static_cast<int>(items.size());
    p.fileList = std::move(items);
    return p;
}

std::vector<std::wstring> walk(FileManagerExplorerFactory& f, void* node = nullptr) {
    std::vector<std::wstring> out;
    for (void* n = f.getChildNode(node); n; n = f.getNextNode(n)) {
        out.push_back(static_cast<Info*>(n)->wstrName);
        for (const std::wstring& c : walk(f, n))
            out.push_back(L"  " + c);
    }
    return out;
}

// A model over one factory, as the file list builds it.
struct Shown {
    explicit Shown(FileManagerDefine::_tagFileParam& p, Category c, std::wstring disabled = {}) {
        model.setItemType(VXModelItem::VXModelItemType_TreeData);
        factory = new FileManagerExplorerFactory(&model);
        factory->setDisablePath(std::move(disabled));
        factory->setFont(&font);
        factory->importFileExplorerSourceData(&p, c);
        model.setFactory(factory);
    }
    QList<QModelIndex> row(Info& i) { return model.indexesByData(&i); }
    VXTreeModel model;
    FileManagerExplorerFactory* factory;
    QFont font;
};

} // namespace

TEST(ExplorerFactory, BuildsTheTreeByParentIdAndKeepsTheOrderOnScreenAfterARename) {
    auto p = list({item(1, -1, L"News", true), item(2, -1, L"b.png"), item(3, 1, L"in.png"),
                   item(4, 77, L"orphan.png"), item(5, -1, L"a.png")});
    FileManagerExplorerFactory f(nullptr);
    f.importFileExplorerSourceData(&p, FileManagerDefine::INFO_TYPE_TITLE);
    // The item whose parent is no item is never a row.
    EXPECT_EQ(walk(f), (std::vector<std::wstring>{L"News", L"  in.png", L"b.png", L"a.png"}));
    EXPECT_EQ(f.minColumnCount(), 3);
    EXPECT_EQ(f.getColumnDataType(0), VXModelDataFactory::VXDataType_Name);
    EXPECT_EQ(f.getColumnDataType(1), VXModelDataFactory::VXDataType_DateTime);
    EXPECT_EQ(f.getColumnDataType(2), VXModelDataFactory::VXDataType_Size);
    EXPECT_EQ(f.getColumnDataType(3), VXModelDataFactory::VXDataType_None);

    // After a rename only the ids on screen, in their order; unknown ids are skipped; once.
    f.setIsRename(true);
    f.setCurrItemList({5, 99, 2});
    f.importFileExplorerSourceData(&p, FileManagerDefine::INFO_TYPE_TITLE);
    EXPECT_EQ(walk(f), (std::vector<std::wstring>{L"a.png", L"b.png"}));
    f.importFileExplorerSourceData(&p, FileManagerDefine::INFO_TYPE_TITLE);
    EXPECT_EQ(walk(f).size(), 4u);

    // A record counting more items than it holds is read within its array.
    auto lying = list({item(1, -1, L"x")});
    lying.num = 100000;
    f.importFileExplorerSourceData(&lying, FileManagerDefine::INFO_TYPE_LOGO);
    EXPECT_EQ(walk(f).size(), 1u);
}

TEST(ExplorerFactory, SizeTextsStepAtTheirCategorysLimit) {
    struct Case {
        Category category;
        int kiloBytes;
        const char* text;
    } cases[] = {
        {FileManagerDefine::INFO_TYPE_TITLE, 999999, "1000.0MB"},
        {FileManagerDefine::INFO_TYPE_TITLE, 1000000, "1.0GB"},
        {FileManagerDefine::INFO_TYPE_TITLE, 1500, "1.5MB"},
        {FileManagerDefine::INFO_TYPE_MOVIE, 0, "0.0MB"},
        {FileManagerDefine::INFO_TYPE_RECORDING, 1048575, "1024.0MB"},
        {FileManagerDefine::INFO_TYPE_RECORDING, 1048576, "1.0GB"},
        {FileManagerDefine::INFO_TYPE_STREAMING, 1000000, "976.6MB"},
        {FileManagerDefine::INFO_TYPE_STREAMING, 3145728, "3.0GB"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kiloBytes);
        auto p = list({item(1, -1, L"f.bin", false, c.kiloBytes), item(2, -1, L"Folder", true, c.kiloBytes)});
        Shown s(p, c.category);
        const auto file = s.row(p.fileList[0]);
        ASSERT_EQ(file.size(), 3);
        EXPECT_EQ(s.model.getAttribute(0, file[2]).toString(), QString(c.text));
        EXPECT_DOUBLE_EQ(s.model.getAttribute(50, file[2]).toDouble(), c.kiloBytes);
        EXPECT_EQ(s.model.getAttribute(7, file[2]).toInt(), int(Qt::AlignRight | Qt::AlignVCenter));
        // A folder has neither a size text nor a size sort key.
        const auto folder = s.row(p.fileList[1]);
        ASSERT_EQ(folder.size(), 3);
        EXPECT_TRUE(s.model.getAttribute(0, folder[2]).toString().isEmpty());
        EXPECT_FALSE(s.model.getAttribute(50, folder[2]).isValid());
    }
}

TEST(ExplorerFactory, OnlyTopLevelRowsOutsideFontsAndTheOpenFolderMayBeCheckedAndRenamed) {
    struct Case {
        Category category;
        int id;
        bool open;
    } cases[] = {
        {FileManagerDefine::INFO_TYPE_TITLE, 1, false}, // the folder open in the titler
        {FileManagerDefine::INFO_TYPE_TITLE, 2, true},  // a file named like it
        {FileManagerDefine::INFO_TYPE_TITLE, 3, true},
        {FileManagerDefine::INFO_TYPE_TITLE, 4, false}, // inside a folder
        {FileManagerDefine::INFO_TYPE_FONT, 3, false},
        {FileManagerDefine::INFO_TYPE_RECORDING, 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.category << "/" << c.id);
        auto p = list({item(1, -1, L"Open", true), item(2, -1, L"Open"), item(3, -1, L"Other", true),
                       item(4, 3, L"inner.png")});
        Shown s(p, c.category, L"Open");
        const auto at = s.row(p.fileList[static_cast<size_t>(c.id - 1)]);
        ASSERT_EQ(at.size(), 3);
        EXPECT_EQ(s.model.getAttribute(34, at[0]).toBool(), c.open);
        EXPECT_EQ(s.model.getAttribute(37, at[0]).toBool(), c.open);
        EXPECT_FALSE(s.model.getAttribute(34, at[1]).toBool());
        EXPECT_FALSE(s.model.getAttribute(34, at[2]).toBool());
        EXPECT_EQ(s.model.getAttribute(0, at[1]).toString(),
                  QString("2026-03-%1 09:05").arg(c.id + 1, 2, 10, QChar('0')));
        EXPECT_EQ(s.model.getAttribute(36, at[0]).toInt(), 64);
        EXPECT_EQ(s.model.getAttribute(35, at[0]).toBool(), c.id == 1 || c.id == 3);
    }
}

TEST(ExplorerFactory, TheRenameEditorTakesTheNameItsSuffixAndLengthLimitFromTheCategory) {
    struct Case {
        Category category;
        std::wstring name;
        bool folder;
        const char* text;
        const char* suffix;
        int max;
    } cases[] = {
        {FileManagerDefine::INFO_TYPE_RECORDING, L"CLIP0001.mxf", false, "CLIP0001", ".mxf", 23},
        {FileManagerDefine::INFO_TYPE_STREAMING, L"live.v.mp4", false, "live.v", ".mp4", 23},
        {FileManagerDefine::INFO_TYPE_PROJECT, L"Show.vpj", false, "Show", ".vpj", 20},
        {FileManagerDefine::INFO_TYPE_TITLE, L"News", true, "News", "TitleFolder", 20},
        {FileManagerDefine::INFO_TYPE_TITLE, L"still", false, "still", "", 64},
        {FileManagerDefine::INFO_TYPE_LOGO, L"logo.png", false, "logo.png", "", 64},
        {FileManagerDefine::INFO_TYPE_MOVIE, L"intro.mp4", false, "intro.mp4", ".mp4", 60},
    };
    qRegisterMetaType<VXFileLineEdit*>();
    QWidget host;
    for (const Case& c : cases) {
        SCOPED_TRACE(QString::fromStdWString(c.name).toStdString());
        auto p = list({item(1, -1, c.name, c.folder)});
        Shown s(p, c.category);
        QSignalSpy renamed(s.factory, &FileManagerExplorerFactory::signalRename);
        const QModelIndex at = s.row(p.fileList[0])[0];
        QWidget* made =
            s.factory->createControl(&host, VXModelDataFactory::ControlType_LineEdit, nullptr, at);
        auto* editor = qobject_cast<VXFileLineEdit*>(made);
        ASSERT_NE(editor, nullptr);
        EXPECT_EQ(editor->text(), QString(c.text));
        EXPECT_EQ(s.factory->nameSuffix(), QString(c.suffix));
        EXPECT_EQ(editor->objectName(), QString("2#Rename"));
        EXPECT_EQ(editor->font().pixelSize(), 24);
        ASSERT_EQ(renamed.size(), 1);
        EXPECT_EQ(renamed[0][1].value<QModelIndex>(), at);

        // Exactly the limit is taken, one more is refused.
        const QValidator* v = editor->validator();
        ASSERT_NE(v, nullptr);
        QString fits(c.max, QChar('A')), over(c.max + 1, QChar('A'));
        int pos = 0;
        EXPECT_EQ(v->validate(fits, pos), QValidator::Acceptable);
        EXPECT_EQ(v->validate(over, pos), QValidator::Invalid);
        delete editor;
    }
}

TEST(ExplorerFactory, TheEditorRefusesEveryCharacterAFileNameOrAListCannotHold) {
    auto p = list({item(1, -1, L"CLIP0001.mxf")});
    Shown s(p, FileManagerDefine::INFO_TYPE_RECORDING);
    QWidget host;
    auto* editor = qobject_cast<VXFileLineEdit*>(s.factory->createControl(
        &host, VXModelDataFactory::ControlType_LineEdit, nullptr, s.row(p.fileList[0])[0]));
    ASSERT_NE(editor, nullptr);
    QSignalSpy invalid(s.factory, &FileManagerExplorerFactory::signalInvalidText);
    const QString refused = QStringLiteral("][=|/\\:;,.*<>?\"");
    for (QChar ch : refused) {
        SCOPED_TRACE(QString(ch).toStdString());
        QString text = QStringLiteral("SHOT") + ch;
        int pos = text.size();
        EXPECT_EQ(editor->validator()->validate(text, pos), QValidator::Invalid);
    }
    EXPECT_GE(invalid.size(), refused.size());
    for (const char* ok : {"SHOT1", "shot 1", "A-B_C(1)", "", "\u65b0\u805e"}) {
        QString text = QString::fromUtf8(ok);
        int pos = 0;
        EXPECT_EQ(editor->validator()->validate(text, pos), QValidator::Acceptable) << ok;
    }
    // The pattern as the back-end's rules read it.
    EXPECT_EQ(FileManagerExplorerFactory::namePattern(23), QString("[^][=|/\\\\:;,.*<>?\"]{0,23}$"));
    // Saving the editor closes the editing state.
    QSignalSpy closed(s.factory, &FileManagerExplorerFactory::signalCloseEditorState);
    emit editor->signalSaveArchive();
    EXPECT_EQ(closed.size(), 1);
}
