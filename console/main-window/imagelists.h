// The main window's image lists. An image is named by its key or by its
// position from 1; both forms name the same picture. The pictures come from
// the icon theme (console/core/themedicons.h).
#pragma once

#include <QIcon>
#include <QString>

#include <span>
#include <vector>

class ImageList {
public:
  struct Entry {
    QString key;         // "" for an image without key
    QString themeNames;  // the theme's names for the picture, '|' between alternatives
  };
  // entries[i] is image i + 1. With pictures, image n shows that list's image n.
  ImageList(QString name, std::vector<Entry> entries, const ImageList* pictures = nullptr);

  const QString& name() const { return name_; }
  int count() const { return int(entries_.size()); }
  QString key(int position) const;
  // The position of the image with this key; 0 when no image has it.
  int position(const QString& key) const;
  // A null icon for a position or key the list does not have.
  QIcon icon(int position) const;
  QIcon icon(const QString& key) const { return icon(position(key)); }

private:
  QString name_;
  std::vector<Entry> entries_;
  const ImageList* pictures_ = nullptr;
  mutable std::vector<QIcon> icons_;
};

// The four lists of the main window.
const ImageList& ilComboList();    // 17 images: chooser, tree, domain list
const ImageList& imglstSmall2();   // 37 images: the object list's items and column headers
const ImageList& imglstSmall();    // 37 images: as imglstSmall2, image 7 keyed "stop"
const ImageList& imglstToolbar();  // the toolbar's pictures, by number
// The four, for whoever walks them all.
std::span<const ImageList* const> allImageLists();

// Positions of the object kinds in the small image lists.
namespace ObjectKind {
inline constexpr int computer = 1, user = 2, global = 3, local = 4, compaccount = 12, compview95 = 16, universal = 20,
                     contact = 21, fileshare = 23, printer = 24, container = 25, orgunit = 26, nt = 32, ad = 33,
                     compviewou = 36;
}
