/*
 * Checks the element catalogue loaded from the shipped data folder. It covers element and
 * attribute lookup, closing-tag kinds, attribute values and event names, document-type filters,
 * and what a failed load leaves behind. The fixture loads one catalogue per suite and shares it,
 * so a test that changes the filter changes it for any test that runs after it. The last test does
 * not use the fixture: it builds its own catalogue from files written into a temporary folder.
 */
#include "uElementCatalogue.h"

#include "TestSupport.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

using namespace vantor;

namespace {

class CatalogueTest : public ::testing::Test
{
protected:
    // Runs once for the whole suite rather than before each test, and attaches the loader's error
    // text to the failure message.
    static void SetUpTestSuite()
    {
        catalogue = new ElementCatalogue;
        QString error;
        ASSERT_TRUE(loadElementCatalogue(*catalogue, testsupport::sourceDir() + QStringLiteral("/data"), &error))
            << error.toStdString();
    }
    static void TearDownTestSuite() { delete catalogue; }
    static ElementCatalogue *catalogue;
};

// Null until SetUpTestSuite runs, and deleted again by TearDownTestSuite.
ElementCatalogue *CatalogueTest::catalogue = nullptr;

TEST_F(CatalogueTest, KnowsTheElementsOfHtml401)
{
    // 91 is the number of elements expected from the shipped data.
    EXPECT_EQ(catalogue->elementCount(), 91);
    struct Case
    {
        const char *name;
        int closing;
    };
    // Names are given in mixed case (IMG, Li, TABLE), so each lookup also checks that findElement
    // matches regardless of case; for example "IMG" must find img and report ClosingForbidden.
    for (const Case &c : {Case{"br", ClosingForbidden}, Case{"IMG", ClosingForbidden}, Case{"p", ClosingOptional},
                          Case{"Li", ClosingOptional}, Case{"TABLE", ClosingRequired}, Case{"a", ClosingRequired},
                          Case{"frameset", ClosingRequired}, Case{"body", ClosingOptional}}) {
        const CatalogueElement *e = catalogue->findElement(QString::fromLatin1(c.name));
        ASSERT_NE(e, nullptr) << c.name;
        EXPECT_EQ(e->closingKind, c.closing) << c.name;
        // requiresClosingTag is expected to be true only for ClosingRequired, so both optional and
        // forbidden closing give false.
        EXPECT_EQ(e->requiresClosingTag(), c.closing == ClosingRequired) << c.name;
    }
    // A name the data lacks and the empty name both give nullptr.
    EXPECT_EQ(catalogue->findElement(u"blink"), nullptr);
    EXPECT_EQ(catalogue->findElement(u""), nullptr);
}

TEST_F(CatalogueTest, AttributesValuesAndEvents)
{
    const CatalogueElement *img = catalogue->findElement(u"img");
    ASSERT_NE(img, nullptr);
    // "ALT" again checks that attribute lookup ignores case, while onclick and id are expected on
    // img next to its own attributes.
    for (const char *name : {"src", "ALT", "width", "usemap", "onclick", "id"})
        EXPECT_NE(img->findAttribute(QString::fromLatin1(name)), nullptr) << name;
    EXPECT_EQ(img->findAttribute(u"href"), nullptr);
    ASSERT_TRUE(img->findAttribute(u"onclick")->isEvent());
    EXPECT_FALSE(img->findAttribute(u"src")->isEvent());

    const CatalogueAttribute *type = catalogue->findElement(u"INPUT")->findAttribute(u"type");
    ASSERT_NE(type, nullptr);
    QStringList values;
    for (const CatalogueValue &v : type->values)
        values.append(v.name);
    EXPECT_TRUE(values.contains(QStringLiteral("checkbox")));
    EXPECT_TRUE(values.contains(QStringLiteral("hidden")));
    // The same attribute name has other values on another element.
    const CatalogueAttribute *buttonType = catalogue->findElement(u"button")->findAttribute(u"type");
    // The button's type attribute has its own list of 3 values, separate from the INPUT list that
    // contains checkbox and hidden.
    EXPECT_EQ(buttonType->values.size(), 3);

    // QStringList equality compares order too, so body's event names must come back in exactly
    // this sequence.
    EXPECT_EQ(catalogue->eventNames(u"body"), (QStringList{"onclick", "ondblclick", "onmousedown", "onmouseup",
                                                          "onmouseover", "onmousemove", "onmouseout", "onkeypress",
                                                          "onkeydown", "onkeyup", "onload", "onunload"}));
    EXPECT_EQ(catalogue->flagDescription(4), QStringLiteral("Intrinsic event"));
}

TEST_F(CatalogueTest, FiltersExcludeWhatADocumentTypeLacks)
{
    const CatalogueElement *font = catalogue->findElement(u"font");
    const CatalogueElement *frame = catalogue->findElement(u"frame");
    const CatalogueElement *div = catalogue->findElement(u"div");
    // No setFilter call has been made yet in this test, and font is not excluded; isExcluded takes
    // a flags value, so elements and attributes are checked the same way.
    EXPECT_FALSE(catalogue->isExcluded(font->flags));
    ASSERT_TRUE(catalogue->setFilter(QStringLiteral("strict")));
    EXPECT_TRUE(catalogue->isExcluded(font->flags));
    EXPECT_TRUE(catalogue->isExcluded(frame->flags));
    EXPECT_FALSE(catalogue->isExcluded(div->flags));
    // Strict keeps div but excludes its align attribute, so exclusion is decided per flags value,
    // not per element.
    EXPECT_TRUE(catalogue->isExcluded(div->findAttribute(u"align")->flags));
    // Filter names are accepted regardless of case ("strict" and "TRANSITIONAL").
    ASSERT_TRUE(catalogue->setFilter(QStringLiteral("TRANSITIONAL")));
    EXPECT_FALSE(catalogue->isExcluded(font->flags));
    EXPECT_TRUE(catalogue->isExcluded(frame->flags));
    // An unknown filter name is refused, and the previous filter stays in place, as the next check
    // confirms.
    EXPECT_FALSE(catalogue->setFilter(QStringLiteral("HTML5")));
    EXPECT_EQ(catalogue->filter(), QStringLiteral("TRANSITIONAL"));
    // "ANY" lifts the exclusion again, so frame, which both strict and transitional exclude,
    // passes.
    ASSERT_TRUE(catalogue->setFilter(QStringLiteral("ANY")));
    EXPECT_FALSE(catalogue->isExcluded(frame->flags));
}

TEST(ElementCatalogue, LoadFailuresKeepWhatWasThere)
{
    QTemporaryDir dir;
    ElementCatalogue c;
    QString error;
    // The empty temporary folder holds no data file, so loading fails with a message and the
    // catalogue stays unloaded.
    EXPECT_FALSE(loadElementCatalogue(c, dir.path(), &error));
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(c.isLoaded());

    // The loader reads Syntax/Syntax.bin under the given folder as plain-text lines.
    testsupport::writeFile(dir.filePath(QStringLiteral("Syntax/Syntax.bin")),
                           "element B required S Bold\nattrs %attrs\n");
    EXPECT_FALSE(loadElementCatalogue(c, dir.path(), &error)); // unknown set
    EXPECT_TRUE(error.contains(QStringLiteral("line 2"))) << error.toStdString();

    // Defining set core before it is used makes the same record shape load; b then has id from the
    // set plus title, 2 attributes.
    testsupport::writeFile(dir.filePath(QStringLiteral("Syntax/Syntax.bin")),
                           "set core id\nelement B required S Bold\nattrs %core title\n");
    ASSERT_TRUE(loadElementCatalogue(c, dir.path(), &error));
    // "sometimes" is not a closing kind, so the load fails. The catalogue loaded before must
    // survive, with b still holding its 2 attributes.
    testsupport::writeFile(dir.filePath(QStringLiteral("Syntax/Syntax.bin")), "element X sometimes S\n");
    EXPECT_FALSE(loadElementCatalogue(c, dir.path(), &error));
    ASSERT_TRUE(c.isLoaded());
    EXPECT_EQ(c.findElement(u"b")->attributes.size(), 2);
}

} // namespace
