#pragma once
// "基盤地図DEMの取り込み…" of the search window: GML elevation files become sheets of the map folder.

#include <QStringList>
#include <functional>

class QWidget;

namespace kelvara {

class MapMain;

// Asks for the files to import; the empty list on Cancel. Tests put their own in its place.
using DemFilePicker = std::function<QStringList(QWidget *parent, const QString &folder)>;
void SetDemFilePicker(DemFilePicker picker);

// Picks the files, then imports them.
void DemImport_Click(MapMain &main);

// Imports the files into the map folder with a progress dialog, marks the written sheets owned,
// saves the catalogue and reports what was made and what could not be read.
void ImportDemIntoMapFolder(MapMain &main, const QStringList &files);

} // namespace kelvara
