// The HTML report's row and cell builders, and the index's rows of four.
#include "reporter/html-writer/cvr_html.h"
#include "reporter/html-writer/htmltext.h"
#include "reporter/tests/reportertest.h"

#include "platform/com/error.h"
#include "platform/com/variant.h"

#include <QObject>

#include <gtest/gtest.h>

namespace {

using namespace reporter;

// A directory object as the builders read it: its Name and ADsPath.
class FakeObject : public QObject {
  Q_OBJECT
  Q_PROPERTY(QString Name MEMBER name)
  Q_PROPERTY(QString ADsPath MEMBER path)
public:
  // The members are initialised before QObject's property system can read them, so Name and
  // ADsPath answer from the first lookup.
  FakeObject(const QString& n, const QString& p) : name(n), path(p) {}
  QString name, path;
};

platform::com::Object fake(const QString& name, const QString& path = QString()) {
  return platform::com::Object::wrap(new FakeObject(name, path.isEmpty() ? QStringLiteral("WinNT://D/") + name : path), true);
}

// The opening tag shared by the expected property cells. Cells are compared as exact text, so the
// attribute order and the digits of the width count.
const QString kCell = QStringLiteral("<TD valign=top class=PropertyValue width=33.3333333333333% align=left>");

// For the label Name, in either letter case, a leading CN= goes and so does a dollar sign, even
// inside the text: "cn=x$y" gives "xy". Full Name keeps both. A null QString becomes &nbsp; under
// Description but nothing under Name, while an invalid QVariant gives an empty text. Values are
// escaped for HTML.
TEST(HtmlMarkup, PropertyCells) {
  reportertest::SmallWorld world;   // en-US
  struct Case {
    const char* label;
    QVariant value;
    const char* text;
  } cases[] = {
      {"Account Disabled", true, "YES"},
      {"Account Disabled", false, "NO"},
      {"Flag", QStringLiteral("True"), "True"},
      {"Name", QStringLiteral("CN=PC01$"), "PC01"},
      {"nAmE", QStringLiteral("cn=x$y"), "xy"},
      {"Full Name", QStringLiteral("CN=PC01$"), "CN=PC01$"},
      {"Description", QString(), "&nbsp;"},
      {"Description", QVariant(), ""},
      {"Name", QString(), ""},
      {"Count", 42, "42"},
      {"Notes", QStringLiteral("<b>bold</b> & \"more\""), "&lt;b&gt;bold&lt;/b&gt; &amp; &quot;more&quot;"},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CVR_HTML::PropertyRow(QLatin1String(c.label), c.value).toStdString(),
              (kCell + QLatin1String(c.label) + QStringLiteral(":&nbsp;&nbsp;") + QLatin1String(c.text) + QStringLiteral("</TD>")).toStdString())
        << c.label;
  // A list and a COM Null have no cell text and raise an error, unlike the invalid QVariant above,
  // which passes as empty.
  EXPECT_THROW(CVR_HTML::PropertyRow(QStringLiteral("List"), QVariantList{1, 2}), platform::com::Error);
  EXPECT_THROW(CVR_HTML::PropertyRow(QStringLiteral("Null"), platform::com::null()), platform::com::Error);
}

TEST(HtmlMarkup, RowsAndHeadings) {
  // Rows 0 and 3 carry a space before the closing bracket of the TR tag and row 1 does not; the
  // comparison is exact, so tidying that space would change the report's bytes.
  EXPECT_EQ(CVR_HTML::PropertyGroupLabelRow(0), "<TR colspan=3 ><TD class=PropertyGroupLabel width=100% colspan=3 align=left>SECURITY PROPERTIES</TD></TR>");
  EXPECT_EQ(CVR_HTML::PropertyGroupLabelRow(1),
            "<TR colspan=3><TD class=PropertyGroupLabel width=100% colspan=3 align=left>ACTIVE DIRECTORY PROPERTIES</TD></TR>");
  EXPECT_EQ(CVR_HTML::PropertyGroupLabelRow(3), "<TR colspan=3 ><TD class=PropertyGroupLabel width=100% colspan=3 align=left>TERMINAL SERVER</TD></TR>");
  // A number without a heading gives an empty text, so the caller can append the result unchecked.
  EXPECT_EQ(CVR_HTML::PropertyGroupLabelRow(4), "");
  EXPECT_EQ(CVR_HTML::PropertyGroupRow("General"), "<TR colspan=3><TD class=PropertyGroup colspan=3 width=100% align=left>General</TD></TR>");
  EXPECT_EQ(CVR_HTML::NbspRun(0), "");
  EXPECT_EQ(CVR_HTML::NbspRun(3), "&nbsp;&nbsp;&nbsp;");
  EXPECT_EQ(CVR_HTML::StyleAttribute("green", "Arial", 12, "bold", 0),
            "style=\"text-indent: 0in; color:green; font-family:Arial; font-size:12px; font-weight:bold;\"\r\n");
  EXPECT_EQ(CVR_HTML::ObjectSeparatorRow(), "<TR colspan=3><TD height=2 width=100% colspan=3><BR><hr color=gray height=2></TD></TR>");
}

// A writer whose counters the test sets.
class CountedHtml : public CVR_HTML {
public:
  using CVR_HTML::CVR_HTML;
  // Stands in for the walk, which sets the total in startReport and raises the item number before
  // it dispatches an object. The header row prints both.
  void count(qint32 item, qint32 total) {
    ItemNumber = item;
    ObjectTotal = total;
  }
};

TEST(HtmlMarkup, HeaderRowAndIndexCells) {
  reportertest::SmallWorld world;
  reportertest::TestReporter t;
  CountedHtml html(t.reporter.engineData());
  html.count(1, 12);
  // The anchor name keeps the path's own backslashes and escapes only the HTML characters, while
  // the visible name also loses its CN= prefix. The counters set above appear as ITEM 1 OF 12.
  EXPECT_EQ(html.ObjectHeaderRow(fake("CN=Amy <A> & B", "LDAP://DC1/CN=Amy \\<A\\> & B,DC=d")),
            "<TR><TD class=PropertyGroup colspan=3 width=100% align=left>Object Name:&nbsp;&nbsp;&nbsp;&nbsp;"
            "<a name=\"LDAP://DC1/CN=Amy \\&lt;A\\&gt; &amp; B,DC=d\">Amy &lt;A&gt; &amp; B</a>&nbsp;&nbsp;&nbsp;&nbsp;(REPORT ITEM 1 OF 12)"
            "&nbsp;&nbsp;(<a href=#top>top</a>)&nbsp;&nbsp;(<a href=#index>index</a>)</TD></TR>");

  // Five objects of a type: a full row, then one cell and three fillers; a
  // further type starts on a row of its own.
  QString rows;
  // The second argument marks the last object of its type. The writer keeps its place in the row
  // between calls: u4 closes the first row, u5 opens another, and its flag pads that row with
  // three fillers and closes it.
  for (int i = 1; i <= 5; ++i) rows += html.IndexEntryCell(fake(QStringLiteral("u%1").arg(i)), i == 5);
  rows += html.IndexEntryCell(fake(QStringLiteral("pc")), true);
  const QString filler = QStringLiteral("<TD class=ReportIdxObject width=25%>&nbsp;</TD>");
  // QString::arg replaces both occurrences of %1, so one name fills the link and the visible text.
  const auto cell = [](const char* name) {
    return QStringLiteral("<TD class=ReportIdxObject colspan=1 width=25%><a href=\"#WinNT://D/%1\">%1</a></TD>").arg(QLatin1String(name));
  };
  EXPECT_EQ(rows, "<TR>" + cell("u1") + cell("u2") + cell("u3") + cell("u4") + "</TR>" + "<TR>" + cell("u5") + filler + filler + filler + "</TR>" +
                      "<TR>" + cell("pc") + filler + filler + filler + "</TR>");
}

TEST(HtmlMarkup, LinkTargetsAreFragments) {
  // Spaces, quotes, angle brackets, # and % are percent-encoded, so "50%" becomes "50%25" and a #
  // inside a name does not start a second fragment. The ampersand stays legal in a fragment but is
  // written as &amp; because the link stands in an HTML attribute.
  const std::pair<const char*, const char*> cases[] = {
      {"WinNT://CORP/alice", "#WinNT://CORP/alice"},
      {"LDAP://DC1/CN=A B,DC=d", "#LDAP://DC1/CN=A%20B,DC=d"},
      {"LDAP://DC1/CN=\"Q\" <x> #1 50%,DC=d", "#LDAP://DC1/CN=%22Q%22%20%3Cx%3E%20%231%2050%25,DC=d"},
      {"LDAP://DC1/CN=R&D,DC=d", "#LDAP://DC1/CN=R&amp;D,DC=d"},
  };
  for (const auto& [path, link] : cases) EXPECT_EQ(html::fragmentLink(QLatin1String(path)).toStdString(), link) << path;
  // Characters outside the code page become decimal references: U+4E2D is 20013. U+1F600 is a
  // surrogate pair in a QString and must come out as the single reference 128512, not as two
  // halves.
  EXPECT_EQ(html::escape(QStringLiteral("\u20AC \u4E2D \U0001F600")), QStringLiteral("\u20AC &#20013; &#128512;"));   // the euro sign is in Windows-1252
}

}  // namespace

#include "markup_test.moc"
