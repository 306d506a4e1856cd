/*
 * Shows the form's layer groups and layers as a two-level tree of check boxes and hands the user's
 * ticks back to the form. The form holds the choice: Refill rebuilds the tree from it, SyncBoxes
 * rewrites the boxes of the rows already there, and ItemChanged carries a box's new state the
 * other way. Both filling methods hold filling_ true while they write, because Qt sends
 * itemChanged for changes made by code as well as for clicks.
 */
#include "qt/LayersWindow.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QVBoxLayout>

#include "qt/QtText.h"

namespace vilk {

namespace {

// Layer items carry their key; group items carry none.
constexpr int kKeyRole = Qt::UserRole;

}  // namespace

TLayersWindow::TLayersWindow(TForm1& form, QWidget* parent)
    : QDialog(parent, Qt::Tool), form_(form) {
  setWindowTitle(ToQString(kLayersTitle));
  setModal(false);
  Tree = new QTreeWidget(this);
  Tree->setHeaderHidden(true);
  Tree->setRootIsDecorated(true);
  ShowAll = new QPushButton(ToQString(kShowAllLayersCaption), this);
  HideAll = new QPushButton(ToQString(kHideAllLayersCaption), this);
  // Enter in the list toggles nothing and must not close the window.
  ShowAll->setAutoDefault(false);
  HideAll->setAutoDefault(false);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(ShowAll);
  buttons->addWidget(HideAll);
  auto* layout = new QVBoxLayout(this);
  layout->addWidget(Tree);
  layout->addLayout(buttons);
  resize(220, 320);

  connect(Tree, &QTreeWidget::itemChanged, this, [this](QTreeWidgetItem* item) { ItemChanged(item); });
  // The form changes first, since SyncBoxes reads each layer's state back from it.
  connect(ShowAll, &QPushButton::clicked, this, [this] {
    form_.SetAllLayersShown(true);
    SyncBoxes();
  });
  connect(HideAll, &QPushButton::clicked, this, [this] {
    form_.SetAllLayersShown(false);
    SyncBoxes();
  });
}

void TLayersWindow::Refill() {
  filling_ = true;
  Tree->clear();
  for (const TLayerGroupEntry& g : form_.Layers()) {
    auto* group = new QTreeWidgetItem(Tree, {ToQString(g.name)});
    group->setFlags(group->flags() | Qt::ItemIsUserCheckable | Qt::ItemIsAutoTristate);
    // Set while the group has no children: later, an auto-tristate item would pass Checked down
    // and tick its hidden layers too.
    group->setCheckState(0, Qt::Checked);  // a box from the start; its layers decide its state
    for (const TLayerEntry& l : g.layers) {
      auto* layer = new QTreeWidgetItem(group, {ToQString(l.name)});
      layer->setFlags(layer->flags() | Qt::ItemIsUserCheckable);
      layer->setData(0, kKeyRole, l.key);
      layer->setCheckState(0, form_.LayerShown(l.key) ? Qt::Checked : Qt::Unchecked);
    }
  }
  Tree->expandAll();
  if (Tree->topLevelItemCount() > 0 && Tree->currentItem() == nullptr) {
    Tree->setCurrentItem(Tree->topLevelItem(0));
  }
  filling_ = false;
}

// Keeps the rows, so the selection and folded groups survive. Group boxes need no write: with one
// of two layers shown, Qt makes the group partly checked.
void TLayersWindow::SyncBoxes() {
  filling_ = true;
  for (int g = 0; g < Tree->topLevelItemCount(); ++g) {
    QTreeWidgetItem* group = Tree->topLevelItem(g);
    for (int i = 0; i < group->childCount(); ++i) {
      QTreeWidgetItem* layer = group->child(i);
      const auto key = static_cast<uint8_t>(layer->data(0, kKeyRole).toInt());
      layer->setCheckState(0, form_.LayerShown(key) ? Qt::Checked : Qt::Unchecked);
    }
  }
  filling_ = false;
}

void TLayersWindow::ItemChanged(QTreeWidgetItem* item) {
  // A group's box sets its layers' boxes, each of which reports here; the
  // group's own state follows theirs.
  if (filling_ || !item->data(0, kKeyRole).isValid()) return;
  // Ticking a group of three hidden layers arrives here three times, once per layer key.
  form_.SetLayerShown(static_cast<uint8_t>(item->data(0, kKeyRole).toInt()),
                      item->checkState(0) == Qt::Checked);
}

}  // namespace vilk
