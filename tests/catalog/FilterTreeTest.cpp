// The stored filter tree: its file, adding and editing, deleting and dragging.

#include "catalog/FilterTree.h"

#include "support/TestSupport.h"

#include <QFile>
#include <gtest/gtest.h>

using namespace catalog;

namespace {

// "Name(child,child)" for a node and everything below it.
QString shape(const FilterNode &n)
{
    // Builds the text recursively, so a mismatch anywhere in the tree shows up in one string.
    QString s = n.text;
    if (!n.children.empty()) {
        QStringList kids;
        for (const auto &c : n.children)
            kids << shape(*c);
        s += u'(' + kids.join(u',') + u')';
    }
    return s;
}

} // namespace

TEST(FilterTreeTest, AFilterAddedWithoutAFileIsSavedUnderTheRootAndReadBack)
{
    testsupport::TempDir dir;
    const QString path = dir.file(QStringLiteral("UserFilter.xml"));
    FilterTree tree;
    // Loading a path that does not exist reports no error and leaves only the root.
    EXPECT_TRUE(tree.Load(path).isEmpty());
    EXPECT_EQ(shape(*tree.Root()), QStringLiteral("Orvik Movie Catalog"));
    EXPECT_FALSE(tree.Root()->runs());
    // A null parent places the node under the root. A node with no SQL acts as a group and does
    // not run; its image index is 3 and its state is -1.
    FilterNode *group = tree.AddFilterNode(nullptr, false, QStringLiteral("Old films"), {}, {}, -1, 3);
    // The tab separates the two values, one for each `:A.[...]` parameter in the SQL, in order.
    FilterNode *f = tree.AddFilterNode(
        group, false, QStringLiteral("Silent"), QStringLiteral("19%\t%Drama%"),
        QStringLiteral("$ WHERE A.[YEAR] LIKE :A.[YEAR] AND A.GENRE LIKE :A.GENRE "), 1, 5);
    EXPECT_TRUE(f->runs());
    EXPECT_FALSE(group->runs());
    tree.Save(path);

    const QString xml = QString::fromUtf8(testsupport::readAll(path));
    EXPECT_TRUE(xml.contains(QStringLiteral("<UserSQLFilter>"))) << xml.toStdString();
    // The root is written with image 0, a selected index equal to its image, state -1 and empty
    // SQL and Values.
    EXPECT_TRUE(xml.contains(QStringLiteral("<Item Text=\"Orvik Movie Catalog\" ImageIndex=\"0\" "
                                            "SelectedIndex=\"0\" StateIndex=\"-1\" SQL=\"\" Values=\"\">")))
        << xml.toStdString();
    // The group's image 3 is written as both ImageIndex and SelectedIndex.
    EXPECT_TRUE(xml.contains(QStringLiteral("<Item Text=\"Old films\" ImageIndex=\"3\" SelectedIndex=\"3\" "
                                            "StateIndex=\"-1\" SQL=\"\" Values=\"\">")))
        << xml.toStdString();

    FilterTree again;
    EXPECT_TRUE(again.Load(path).isEmpty());
    EXPECT_EQ(shape(*again.Root()), QStringLiteral("Orvik Movie Catalog(Old films(Silent))"));
    const FilterNode &silent = *again.Root()->children[0]->children[0];
    // A standard XML parser turns a literal tab inside an attribute into a space, so the tab must
    // reach the file in a form that reads back as a tab.
    EXPECT_EQ(silent.filter->Values, QStringLiteral("19%\t%Drama%")); // the tab survives
    EXPECT_EQ(silent.state, 1);
    EXPECT_EQ(silent.image, 5);
    // The root comes back with state 0 even though the file holds StateIndex="-1".
    EXPECT_EQ(again.Root()->state, 0);
}

// The outer element's name is not checked, and its first Item serves as the root.
TEST(FilterTreeTest, ItemsWithoutAttributesAndRawTabsLoad)
{
    testsupport::TempDir dir;
    const QString path =
        dir.write(QStringLiteral("UserFilter.xml"),
                  "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<Anything><Item><Item/>"
                  "<Item Text=\"Tabbed\" StateIndex=\"1\" SQL=\"$ WHERE A.TAG = :A.TAG AND A.DUB = :A.DUB \" "
                  "Values=\"a\tb\"/></Item></Anything>");
    FilterTree tree;
    EXPECT_TRUE(tree.Load(path).isEmpty());
    ASSERT_EQ(tree.Root()->children.size(), 2u);
    const FilterNode &none = *tree.Root()->children[0];
    // An Item with no attributes loads with text "None", image -1 and state 0, and does not run.
    EXPECT_EQ(none.text, QStringLiteral("None"));
    EXPECT_EQ(none.image, -1);
    EXPECT_EQ(none.state, 0);
    EXPECT_FALSE(none.runs());
    EXPECT_EQ(tree.Root()->children[1]->filter->Values, QStringLiteral("a\tb"));
}

TEST(FilterTreeTest, AnUnreadableFileIsKeptAsideAndTheRootStays)
{
    testsupport::TempDir dir;
    const QString path = dir.write(QStringLiteral("UserFilter.xml"), "<UserSQLFilter><Item Text=\"cut");
    FilterTree tree;
    // A truncated document makes Load return a non-empty message. The in-memory tree still has its
    // root.
    EXPECT_FALSE(tree.Load(path).isEmpty());
    EXPECT_EQ(shape(*tree.Root()), QStringLiteral("Orvik Movie Catalog"));
    // The unreadable file is renamed with a ".bad" suffix rather than overwritten.
    EXPECT_TRUE(QFile::exists(path + QStringLiteral(".bad")));
}

TEST(FilterTreeTest, EditDeleteAndDrag)
{
    FilterTree tree;
    FilterNode *p = tree.AddFilterNode(nullptr, false, QStringLiteral("P"), {}, {}, -1, 0);
    FilterNode *x = tree.AddFilterNode(p, false, QStringLiteral("X"), {}, QStringLiteral("$"), 1, 0);
    FilterNode *xc = tree.AddFilterNode(x, false, QStringLiteral("Xc"), {}, QStringLiteral("$"), 1, 0);
    FilterNode *y = tree.AddFilterNode(p, false, QStringLiteral("Y"), {}, QStringLiteral("$"), 1, 0);
    FilterNode *z = tree.AddFilterNode(nullptr, false, QStringLiteral("Z"), {}, QStringLiteral("$"), 1, 0);
    EXPECT_EQ(shape(*tree.Root()), QStringLiteral("Orvik Movie Catalog(P(X(Xc),Y),Z)"));

    // Refused drops: on itself, below itself, on the root, the root itself.
    EXPECT_FALSE(FilterTree::CanDrop(x, x));
    // CanDrop takes the dragged node first and the target second. Dropping X on its own child Xc
    // would create a cycle, so the call refuses.
    EXPECT_FALSE(FilterTree::CanDrop(x, xc));
    EXPECT_FALSE(FilterTree::CanDrop(x, tree.Root()));
    EXPECT_FALSE(FilterTree::CanDrop(tree.Root(), z));
    // MoveBefore applies the same checks, because Xc lies inside P.
    EXPECT_FALSE(tree.MoveBefore(p, xc));
    // Z dropped on Y goes before Y under P; X with its child before Z.
    EXPECT_TRUE(tree.MoveBefore(z, y));
    EXPECT_EQ(shape(*tree.Root()), QStringLiteral("Orvik Movie Catalog(P(X(Xc),Z,Y))"));
    // X moves together with its child Xc.
    EXPECT_TRUE(tree.MoveBefore(y, x));
    EXPECT_EQ(shape(*tree.Root()), QStringLiteral("Orvik Movie Catalog(P(Y,X(Xc),Z))"));

    // With the edit flag set, the call updates the given node in place and returns that same node
    // rather than adding a child.
    EXPECT_EQ(
        tree.AddFilterNode(x, true, QStringLiteral("X2"), QStringLiteral("v"), QStringLiteral("$ s"), 1, 4),
        x);
    EXPECT_EQ(x->filter->SQL, QStringLiteral("$ s"));
    // The root cannot be removed.
    EXPECT_FALSE(tree.Remove(tree.Root()));
    EXPECT_TRUE(tree.Remove(p)); // a group goes with everything inside it
    EXPECT_EQ(shape(*tree.Root()), QStringLiteral("Orvik Movie Catalog"));
}
