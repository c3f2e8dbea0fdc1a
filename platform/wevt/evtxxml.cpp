#include "platform/wevt/evtxxml.h"

#include <algorithm>

namespace platform::wevt {

const Node* Node::child(const QString& elementName) const {
  for (const Node& c : children)
    if (c.kind == Element && c.name == elementName) return &c;
  return nullptr;
}

const Value* Node::attribute(const QString& attributeName) const {
  for (const Attribute& a : attributes)
    if (a.name == attributeName && a.value.size() == 1 && a.value.front().kind == Text) return &a.value.front().value;
  return nullptr;
}

const Value* Node::content() const { return children.size() == 1 && children.front().kind == Text ? &children.front().value : nullptr; }

namespace {

QString escaped(QString s, QChar quote) {
  s.replace(QLatin1Char('&'), QLatin1String("&amp;")).replace(QLatin1Char('<'), QLatin1String("&lt;")).replace(QLatin1Char('>'), QLatin1String("&gt;"));
  if (quote == QLatin1Char('"')) s.replace(QLatin1Char('"'), QLatin1String("&quot;"));
  if (quote == QLatin1Char('\'')) s.replace(QLatin1Char('\''), QLatin1String("&apos;"));
  return s;
}

class Writer {
public:
  explicit Writer(XmlStyle style) : indented_(style == XmlStyle::Indented), quote_(indented_ ? QLatin1Char('"') : QLatin1Char('\'')) {}

  QString run(const Node& root) {
    node(root, 0);
    return out_;
  }

private:
  void inlineNode(const Node& n) {
    switch (n.kind) {
      case Node::Text: out_ += escaped(valueText(n.value), QChar()); break;
      case Node::CharRef: out_ += QStringLiteral("&#%1;").arg(n.index); break;
      case Node::EntityRef: out_ += QLatin1Char('&') + n.name + QLatin1Char(';'); break;
      case Node::CData: out_ += QStringLiteral("<![CDATA[") + n.text + QStringLiteral("]]>"); break;
      case Node::Pi: out_ += QStringLiteral("<?") + n.name + QLatin1Char(' ') + n.text + QStringLiteral("?>"); break;
      default: break;
    }
  }

  void line(int depth) {
    if (!indented_) return;
    if (!out_.isEmpty()) out_ += QLatin1Char('\n');
    out_ += QString(depth * 2, QLatin1Char(' '));
  }

  void node(const Node& n, int depth) {
    if (n.nested) return node(*n.nested, depth);
    if (n.kind != Node::Element) return inlineNode(n);
    line(depth);
    out_ += QLatin1Char('<') + n.name;
    for (const Attribute& a : n.attributes) {
      QString v;
      for (const Node& part : a.value) v += part.kind == Node::Text ? valueText(part.value) : part.text;
      out_ += QLatin1Char(' ') + a.name + QLatin1Char('=') + quote_ + escaped(v, quote_) + quote_;
    }
    const bool empty = std::all_of(n.children.begin(), n.children.end(), [](const Node& c) {
      return !c.nested && c.kind == Node::Text && valueText(c.value).isEmpty();
    });
    if (empty) {
      out_ += QStringLiteral("/>");
      return;
    }
    out_ += QLatin1Char('>');
    bool blockContent = false;
    for (const Node& c : n.children) {
      const bool element = c.kind == Node::Element || (c.nested && c.nested->kind == Node::Element);
      if (element) {
        node(c, depth + 1);
        blockContent = true;
      } else {
        inlineNode(c);
      }
    }
    if (blockContent) line(depth);
    out_ += QStringLiteral("</") + n.name + QLatin1Char('>');
  }

  bool indented_;
  QChar quote_;
  QString out_;
};

}  // namespace

QString renderXml(const Node& root, XmlStyle style) { return Writer(style).run(root); }

}  // namespace platform::wevt
