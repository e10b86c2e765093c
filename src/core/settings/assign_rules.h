// The rules of the settings assignment dialog "Assign chart oscillator settings": what it shows
// for each source type, and what OK puts into the settings index. The dialog works on the source
// type of the main window and never changes it.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/common/message_sink.h"
#include "core/data/price_rec.h"
#include "core/settings/param_rec.h"

namespace tickwise {

struct AssignLayout {
  std::string_view source_label;  // "Ascii" ... "TC2000 Server"
  bool shows_tree = false;        // the folder tree and its labels
  bool shows_files = false;       // the file list
  std::string_view mask;          // of the file list
  bool shows_list = false;        // the list of security names or TC2005 symbols
};
AssignLayout AssignLayoutFor(SourceType source);

// The settings name of a price file: its name without folder and extension, cut before the
// first "_" (IBM_D.TXT and IBM_W.TXT both give IBM). A name that the cut would leave empty keeps
// its whole stem.
std::string SettingsNameOfFile(const std::string& file_name);

class SettingsAssignModel {
 public:
  SettingsAssignModel(SourceType source, std::string program_dir, TParamRecList& settings_list,
                      IMessageSink& messages);

  // Opening at `data_dir` (the source type's data folder; unused for the TC2005 server). False
  // when the dialog must close with Cancel: the TC2005 server without a chosen chart list (the
  // message has been shown).
  bool Open(const std::string& data_dir);
  // A new current folder: the file list, or for MetaStock and Csi the names and paths of its
  // master file (empty when it has none).
  void ChangeDirectory(const std::string& dir);

  SourceType Source() const { return source_; }
  const AssignLayout& Layout() const { return layout_; }
  const std::string& Directory() const { return directory_; }
  const std::vector<std::string>& Files() const { return files_; }
  // Security names (MetaStock, Csi) or the TC2005 symbols.
  const std::vector<std::string>& ListItems() const { return names_; }

  // The chosen symbol or file (the read-only edit field): set by a click in either list.
  void Choose(std::string text) { chosen_ = std::move(text); }
  const std::string& Chosen() const { return chosen_; }

  // OK: true when the entry went to the end of the index (any entry of the same name removed);
  // false when the dialog stays open (a beep has been given).
  bool Ok();
  // The entry the last successful OK added.
  const TParamRecObj& Added() const { return added_; }

 private:
  SourceType source_;
  AssignLayout layout_;
  std::string program_dir_;
  TParamRecList& settings_list_;
  IMessageSink& messages_;
  std::string directory_;
  std::vector<std::string> files_;
  std::vector<std::string> names_;
  std::vector<std::string> paths_;  // MetaStock and Csi: the data file of names_[i]
  std::string chosen_;
  TParamRecObj added_;
};

}  // namespace tickwise
