#pragma once
// The layers tool window (画層): the drawing's layers that hold items under
// their layer groups, a box each, and "show all" / "hide all". A box tells
// the form at once, which redraws without converting. It stays open beside
// the main window while the model is turned; Esc closes it.
#include <QDialog>
#include <QPushButton>
#include <QTreeWidget>

#include "app/Form1.h"

namespace vilk {

class TLayersWindow : public QDialog {
 public:
  TLayersWindow(TForm1& form, QWidget* parent);

  // Lists form.Layers() anew, each box as the form's choice has it.
  void Refill();

  QTreeWidget* Tree = nullptr;
  QPushButton* ShowAll = nullptr;
  QPushButton* HideAll = nullptr;

 private:
  void ItemChanged(QTreeWidgetItem* item);
  // The boxes as the form's choice has it, without telling the form.
  void SyncBoxes();

  TForm1& form_;
  bool filling_ = false;
};

}  // namespace vilk
