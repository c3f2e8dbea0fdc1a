#include "console/main-window/imagelists.h"

#include <QColor>
#include <QFont>
#include <QPainter>
#include <QPixmap>

namespace {

// A small picture for an image: a rounded tile coloured from its key (or its
// position) with the key's first letter.
QIcon drawImage(const QString& listName, const QString& key, int position) {
  const QString seed = key.isEmpty() ? listName + QString::number(position) : key;
  const QColor color = QColor::fromHsv(int(qHash(seed) % 360), 150, 190);
  QPixmap pixmap(16, 16);
  pixmap.fill(Qt::transparent);
  QPainter p(&pixmap);
  p.setRenderHint(QPainter::Antialiasing);
  p.setBrush(color);
  p.setPen(color.darker(150));
  p.drawRoundedRect(QRectF(0.5, 0.5, 15, 15), 3, 3);
  QFont font = p.font();
  font.setPixelSize(10);
  font.setBold(true);
  p.setPen(Qt::white);
  const QString letter = key.isEmpty() ? QString::number(position) : key.left(1).toUpper();
  if (letter.size() > 1) font.setPixelSize(8);
  p.setFont(font);
  p.drawText(QRect(0, 0, 16, 16), Qt::AlignCenter, letter);
  return QIcon(pixmap);
}

QStringList smallKeys(const QString& seventh) {
  return {"computer", "user", "global", "local", "play", "pause", seventh, "", "", "", "",
          "compaccount", "specialdacl", "accountwithrights", "privilege", "compview95", "harddrive", "netcard",
          "scheduler", "universal", "contact", "unknown", "fileshare", "printer", "container", "orgunit",
          "externalaccount", "error", "program", "registry", "dll", "nt", "ad", "winlogon", "gpo", "compviewou",
          "localusersgroups"};
}

}  // namespace

ImageList::ImageList(QString name, QStringList keys, const ImageList* pictures)
    : name_(std::move(name)), keys_(std::move(keys)), pictures_(pictures), icons_(size_t(keys_.size())) {}

QString ImageList::key(int position) const { return position >= 1 && position <= count() ? keys_[position - 1] : QString(); }

int ImageList::position(const QString& key) const {
  if (key.isEmpty()) return 0;
  const int i = keys_.indexOf(key);
  return i < 0 ? 0 : i + 1;
}

QIcon ImageList::icon(int position) const {
  if (position < 1 || position > count()) return {};
  if (pictures_) return pictures_->icon(position);
  QIcon& icon = icons_[size_t(position - 1)];
  if (icon.isNull()) icon = drawImage(name_, keys_[position - 1], position);
  return icon;
}

const ImageList& ilComboList() {
  static const ImageList list(QStringLiteral("ilComboList"),
                              {"user", "contact", "domain", "container", "computer", "local", "global", "universal", "printer",
                               "fileshare", "orgunit", "activecomputer", "genericgroup", "contactwhite", "separator",
                               "checksuccess", "xerror"});
  return list;
}

const ImageList& imglstSmall2() {
  static const ImageList list(QStringLiteral("imglstSmall2"), smallKeys(QString()));
  return list;
}

const ImageList& imglstSmall() {
  static const ImageList list(QStringLiteral("imglstSmall"), smallKeys(QStringLiteral("stop")), &imglstSmall2());
  return list;
}

const ImageList& imglstToolbar() {
  static const ImageList list(QStringLiteral("imglstToolbar"), QStringList(62, QString()));
  return list;
}
