/*
 * Checks the shared constants and drag classes from uDefinitions.h: the default new-document text,
 * the document-type and toolbar-button name tables, and the tree drag objects. Each name test ties
 * its table to its enumeration by requiring the last enumerator to equal the count minus one. If
 * an entry or an enumerator is added on only one side, that test fails. Drag data is checked two
 * ways: in-process objects are told apart with qobject_cast, and plain QMimeData from another
 * process is read through TTreeDragObject::pathIn.
 */
#include "uDefinitions.h"

#include <QPointer>
#include <gtest/gtest.h>

TEST(Definitions, DefaultDocumentTextIsNineCrLfLinesWithoutTrailingBreak)
{
    // Splitting on CRLF gives nine pieces only when there are exactly eight CRLF pairs and no
    // break after "</HTML>"; a trailing CRLF would add an empty tenth piece.
    const QStringList lines = DefaultDocumentText.split(QStringLiteral("\r\n"));
    ASSERT_EQ(lines.size(), 9);
    EXPECT_EQ(lines[2], QStringLiteral("<TITLE> Type_Document_Title_Here </TITLE>"));
    EXPECT_EQ(lines[3], QStringLiteral("<META NAME=\"generator\" CONTENT=\"Pelidor Software Vantor Professional 6\">"));
    EXPECT_TRUE(lines[6].isEmpty());
    EXPECT_EQ(lines[8], QStringLiteral("</HTML>"));
    // No lone CR or LF anywhere else.
    EXPECT_EQ(DefaultDocumentText.count(QLatin1Char('\n')), 8);
    EXPECT_EQ(DefaultDocumentText.count(QLatin1Char('\r')), 8);
}

TEST(Definitions, DocumentTypeNamesFollowTheEnumeration)
{
    EXPECT_EQ(DocumentTypeNames[dtDefault], QStringLiteral("Default"));
    EXPECT_EQ(DocumentTypeNames[dtHTML], QStringLiteral("HTML File"));
    EXPECT_EQ(DocumentTypeNames[dtASP], QStringLiteral("ASP File"));
    EXPECT_EQ(DocumentTypeNames[dtText], QStringLiteral("Text File"));
    EXPECT_EQ(int(dtText), DocumentTypeCount - 1);
}

TEST(Definitions, ButtonNamesMatchTheirIdentifiers)
{
    struct Case { TButtonId id; const char *name; };
    const Case cases[] = {
        {btnidNew, "New"},           {btnidSaveRemote, "SaveRemote"}, {btnidThes, "Thes"},
        {btnidBreak, "Break"},       {btnidDefList, "DefList"},       {btnidHead, "Head"},
        {btnidBody, "Body"},         {btnidPreferences, "Preferences"},
        {btnidResources, "Resources"}, {btnidImportText, "ImportText"},
        {btnidCheckBox, "CheckBox"}, {btnidFormList, "FormList"},     {btnidTableDataCell, "TableDataCell"},
        {btnidFile, "File"},         {btnidAccessibility, "Accessibility"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ButtonNames[c.id], QString::fromLatin1(c.name)) << c.name;
    EXPECT_EQ(int(btnidAccessibility), ButtonCount - 1);
    // The partner buttons and slot 66 carry no identifier text.
    for (int id : {51, 52, 53, 66})
        EXPECT_TRUE(ButtonNames[id].isEmpty()) << id;
    // Every other identifier text is unique, so a stored definition names one command.
    QStringList seen;
    // Only non-empty names must be unique; the empty slots checked above may repeat freely.
    for (const QString &name : ButtonNames) {
        if (name.isEmpty())
            continue;
        EXPECT_FALSE(seen.contains(name)) << name.toStdString();
        seen << name;
    }
}

TEST(Definitions, DragObjectsTellTheirKindApart)
{
    auto *file = new TFileTreeDrag(QStringLiteral("/home/u/site/index.htm"));
    auto *web = new TWebSiteTreeDrag(QStringLiteral("/site/images"));
    const QMimeData *asFile = file;
    const QMimeData *asWeb = web;

    // The in-process objects are told apart by class, not by MIME type: a web-site drag casts to
    // neither the file drag nor the internet drag class.
    EXPECT_NE(qobject_cast<const TFileTreeDrag *>(asFile), nullptr);
    EXPECT_EQ(qobject_cast<const TFileTreeDrag *>(asWeb), nullptr);
    EXPECT_EQ(qobject_cast<const TInternetTreeDrag *>(asWeb), nullptr);
    EXPECT_EQ(file->path(), QStringLiteral("/home/u/site/index.htm"));

    // Data that crossed a process arrives as plain MIME data.
    QMimeData plain;
    // The path is stored as UTF-8 bytes under the MIME type, and the non-ASCII character checks
    // that pathIn decodes it as UTF-8.
    plain.setData(TInternetTreeDrag::MimeType, QStringLiteral("/pub/ü.html").toUtf8());
    EXPECT_EQ(TTreeDragObject::pathIn(&plain, TInternetTreeDrag::MimeType), QStringLiteral("/pub/ü.html"));
    // pathIn gives an empty string both when the data lacks the asked MIME type and when there is
    // no data object at all.
    EXPECT_TRUE(TTreeDragObject::pathIn(&plain, TFileTreeDrag::MimeType).isEmpty());
    EXPECT_TRUE(TTreeDragObject::pathIn(nullptr, TFileTreeDrag::MimeType).isEmpty());

    // Both drag objects were created without a parent, so the test must delete them itself.
    delete file;
    delete web;
}
