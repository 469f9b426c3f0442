/*
 * Reads the device's ringtone and list, keeps the choice and runs the previews. The choice is held
 * twice: isSelect marks the rows, and selectedUri is what gets compared and saved, so selectRow
 * changes both. Nothing reaches the device before setValue. A preview lives in its row's player,
 * which is there from the first tap until the row is released.
 */
#include "ui/setting/setting_ringtone_controller.h"

#include "network/data/list_position.h"
#include "platform/system_ringtones.h"
#include "util/logger.h"
#include "util/widgets/util.h"

using marvik::data::DataRingtone;
using marvik::data::RingtoneEntry;

const QString SettingRingtoneController::silent = QStringLiteral("무음");

SettingRingtoneController::SettingRingtoneController() {
    ownSoundItems<DataRingtone>(this);
}

// In the other order the rows would be compared with a currentRingtone not yet read, and none
// would be marked.
void SettingRingtoneController::onReady() {
    setInitData();
    loadData();
}

// With no answer from the device it returns before the snapshot, and setValue relies on that.
// selectedUri is set before the base call because getData, the text of the snapshot, returns it.
void SettingRingtoneController::setInitData() {
    const std::optional<QString> current = Util::getCurrentRingtone();
    if (!current)
        return;
    currentRingtone = *current;
    selectedUri.set(*current);
    SettingEditController::setInitData();
}

void SettingRingtoneController::loadData() {
    const auto entries = marvik::platform::SystemRingtones::instance().ringtones();
    if (!entries) {
        consoleLine(QStringLiteral("ringtone list :: the platform has none"));
        return;
    }
    // The silent entry carries its title as its address too, so it passes the test for an empty
    // address and is marked when the device's text contains that word.
    systemRingtones = {{QStringLiteral("0"), silent, silent}};
    for (const auto &entry : *entries)
        systemRingtones.append({entry.id, entry.title, entry.uri});
    ringtoneList.update([this](QList<DataRingtone> &rows) {
        rows.clear();
        const qsizetype last = systemRingtones.size() - 1;
        for (qsizetype i = 0; i <= last; ++i) {
            DataRingtone row;
            row.ringtone = systemRingtones[i];
            // The test for the first row comes before the one for the last: a list holding just
            // the silent entry gets top. With three ringtones the four rows are top, middle,
            // middle, bottom.
            row.viewType = i == 0      ? marvik::data::ViewType::top
                           : i == last ? marvik::data::ViewType::bottom
                                       : marvik::data::ViewType::middle;
            // A ringtone text may name several entries; an entry without an address names none.
            row.isSelect = !row.ringtone.uri.isEmpty() && currentRingtone.contains(row.ringtone.uri);
            rows.append(row);
        }
    });
}

// An index outside the list is ignored. The address is taken from the list after the marks have
// changed, so both name the same row.
void SettingRingtoneController::selectRow(int index) {
    if (index < 0 || index >= ringtoneList().size())
        return;
    ringtoneList.update([index](QList<DataRingtone> &rows) {
        for (qsizetype i = 0; i < rows.size(); ++i)
            rows[i].isSelect = i == index;
    });
    selectedUri.set(ringtoneList()[index].ringtone.uri);
}

// Three cases: a row without a player gets one and starts, a playing row is released, and a row
// with a player that is not yet playing is left alone.
void SettingRingtoneController::togglePreview(int index) {
    if (index < 0 || index >= ringtoneList().size())
        return;
    const DataRingtone &row = ringtoneList()[index];
    if (!row.player) {
        ringtoneList.update([index](QList<DataRingtone> &rows) { Util::audioPlayer(rows[index]); });
        return;
    }
    // A row whose player is loading ignores the tap.
    if (row.isPlaying.value())
        ringtoneList.update([index](QList<DataRingtone> &rows) { release(rows[index]); });
}

// Releases just the rows that have a player. It also runs from onClose, so no preview outlasts the
// screen.
void SettingRingtoneController::stopAudioPlayer() {
    ringtoneList.update([](QList<DataRingtone> &rows) {
        for (DataRingtone &row : rows)
            if (row.player)
                release(row);
    });
}

// When nothing was loaded, the && stops before saveRingtone, and finishSave is told false.
void SettingRingtoneController::setValue() {
    // Nothing is written over a ringtone that was never read.
    finishSave(isLoaded() && Util::saveRingtone(selectedUri()));
}
