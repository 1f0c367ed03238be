// The dialog "Orlek - Folien importieren": the layers and sub-layers of a
// loaded qzv file as a tree with ticks, the tools that edit the model, the
// forced attributes per sub-layer name and the preview.
#pragma once
#include <QDialog>
#include <string>

#include "exchange/folienimport.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QPushButton;
class QScrollArea;
class QTreeWidget;
class QTreeWidgetItem;
class QGroupBox;

class TFolienimport : public QDialog {
  Q_OBJECT
 public:
  explicit TFolienimport(QWidget* parent = nullptr);

  // The stream that OK leaves, and whether it holds at least one layer.
  std::string ImportStream;
  bool ImportReady = false;
  // A file to load without asking (the command line's ".QZV" argument).
  std::string CommandLineFile;
  TqzvObject qzvObject_Src;

  // "&Durchsuchen...": asks for a file (unless CommandLineFile is set) and loads it.
  void Button1Click();
  // Loads a file directly; false when it could not be loaded (the dialog is reset).
  bool LoadProjectFile(const std::string& path);
  void Btn_AllesAuswaehlenClick();
  void ButtLeerLoeschClick();
  void ButtonZusammenfassenClick();
  // OK: forced attributes, the ticked sub-layers, the stream.
  void OKButtonClickNew();
  void BitBtn2Click();
  void ResetImportDialog();
  // The ticks of the tree.
  TImportTicks CurrentTicks() const;
  // Ticks or unticks one node (layer index, sub-layer index or -1 for the layer).
  void SetNodeTick(int layer, int sub, bool on);
  // Repaints the preview now; false when the model was dropped.
  bool RepaintPreview();
  QTreeWidget* Tree() const { return planteile_tree; }
  bool BlattformatIgnorieren() const;
  void SetApply(bool on);
  // The properties of the selected sub-layer's mapping entry.
  void SetMappingPen(int pen);
  void SetMappingStyle(int style);
  void SelectSubLayerNode(int layer, int sub);

 protected:
  void showEvent(QShowEvent* e) override;
  void keyPressEvent(QKeyEvent* e) override;
  void closeEvent(QCloseEvent* e) override;

 private:
  void BuildLayerTree();
  void ClearLayerTree();
  void SetAllTreeStates(bool tick);
  void EnableImportControls(bool on);
  void EnablePropertyControls(bool on);
  void ShowMappingEntry(int index);
  void TreeItemChanged(QTreeWidgetItem* item);
  void TreeSelectionChanged();
  bool ConfirmNewProject();

  QGroupBox* importGroup = nullptr;
  QPushButton* browseButton = nullptr;
  QLabel* fileLabel = nullptr;
  QCheckBox* ignoreSheet = nullptr;
  QTreeWidget* planteile_tree = nullptr;
  QPushButton* selectAllButton = nullptr;
  QPushButton* deleteEmptyButton = nullptr;
  QPushButton* mergeButton = nullptr;
  QPushButton* standardButton = nullptr;
  QGroupBox* propertiesGroup = nullptr;
  QLabel* subNameLabel = nullptr;
  QComboBox* StiftBox = nullptr;
  QComboBox* LinienStilBox = nullptr;
  QPushButton* colourButton = nullptr;
  QCheckBox* applyBox = nullptr;
  QCheckBox* previewActive = nullptr;
  QWidget* vorschau_paintbox = nullptr;
  QScrollArea* scrollBox = nullptr;
  QPushButton* okButton = nullptr;
  QPushButton* cancelButton = nullptr;
  QPushButton* helpButton = nullptr;
  bool previewAllowed = false;
  bool buildingTree = false;
  bool selectAllToggle = true;
  int unknownSubLayers = 0;
  int currentMapping = 0;
  std::string lastFolder;
  friend class TPreviewBox;
};
