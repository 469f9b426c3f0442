/*
 * Shows the ringtone list and passes taps on to its controller. The rows are made from the
 * controller's ringtoneList, and both the row tap and the preview tap send back the row's index.
 * The controller changes its list, the list's listener calls showRows, and that refreshes the
 * check marks. The preview image takes a shorter way: it listens to its own entry's isPlaying. Row
 * i on screen therefore has to stand for entry i of the list.
 */
#include "ui/setting/setting_ringtone.h"

#include "core/widgets/design_units.h"
#include "ui/common/screen_frame.h"
#include "ui/custom/asset_image.h"
#include "ui/custom/c_ink_well.h"
#include "ui/custom/check_row.h"
#include "ui/setting/setting_form.h"
#include "ui/setting/setting_ringtone_controller.h"
#include "util/while_alive.h"
#include "util/widgets/navigation_service.h"
#include "util/widgets/vc_color.h"

#include <QLabel>
#include <QVBoxLayout>

using marvik::data::DataRingtone;

namespace {

// The image shows what a tap will do, so a playing row gets the pause image.
QString previewImage(bool playing) {
    return playing ? QStringLiteral("assets/images/img_record_pause.png")
                   : QStringLiteral("assets/images/img_record_play.png");
}

} // namespace

void SettingRingtone::open() {
    pushPage<SettingRingtone>();
}

SettingRingtone::SettingRingtone(QWidget *parent)
    : Page(parent), m_controller(put<SettingRingtoneController>()) {
    setObjectName(QStringLiteral("settingRingtone"));
    auto *body = new QWidget;
    body->setObjectName(QStringLiteral("ringtoneBody"));
    auto *column = new QVBoxLayout(body);
    column->setContentsMargins(DesignUnits::w(15), DesignUnits::h(20), DesignUnits::w(15),
                               DesignUnits::h(20));
    column->setSpacing(0);
    // The rows get a widget and layout of their own. Appended straight to the outer column, they
    // would land below its stretch.
    auto *list = new QWidget;
    m_list = new QVBoxLayout(list);
    m_list->setContentsMargins(0, 0, 0, 0);
    m_list->setSpacing(0);
    column->addWidget(list);
    column->addStretch(1);

    auto *frame = new ScreenFrame(this, VCColor::pageGrey(), {.appbarTitle = QStringLiteral("벨소리")},
                                  settingLeaveArrow(this, m_controller));
    frame->setObjectName(QStringLiteral("settingRingtoneScreen"));
    frame->addScrollingBody(body, QStringLiteral("settingRingtoneScroll"));
    frame->addBottomButton(QStringLiteral("ringtoneButton"), QStringLiteral("확인"), settingButtonSize,
                           whileAlive(m_controller.data(), &SettingRingtoneController::setValue));

    // Shows what the controller has listed so far, perhaps nothing; a list read later comes
    // through the listener.
    showRows();
    m_controller->ringtoneList.listen(list, [this](const QList<DataRingtone> &) { showRows(); });
}

// Tells a newly read list from a mere change of marks by its length. Going from 0 to 12 entries
// builds 12 rows; a tap leaves the length at 12, and just the last loop does any work.
void SettingRingtone::showRows() {
    const QList<DataRingtone> &data = m_controller->ringtoneList();
    // Rows are built when the list is read; taps and previews only change their marks.
    if (m_rows.size() != data.size()) {
        // Deleting a widget also takes it out of its layout, so m_list is empty before the new
        // rows go in. The pointers are cleared right after, as they no longer point to live rows.
        for (CheckRow *row : m_rows)
            delete row;
        m_rows.clear();
        for (int i = 0; i < data.size(); ++i) {
            m_rows.append(itemSettingRingtone(i));
            m_list->addWidget(m_rows.last());
        }
    }
    // m_rows and data have the same length by now, so one index serves both.
    for (int i = 0; i < data.size(); ++i)
        m_rows[i]->setChecked(data[i].isSelect);
}

// index must lie within ringtoneList, as it does in the loop of showRows. Title and viewType are
// read once, here; later updates reach the row through setChecked and isPlaying.
CheckRow *SettingRingtone::itemSettingRingtone(int index) {
    const DataRingtone &data = m_controller->ringtoneList()[index];
    // The callbacks copy this guarded pointer and the index. They do not keep the data reference,
    // which points into a list that the controller changes; with the controller gone, a tap does
    // nothing.
    const QPointer<SettingRingtoneController> controller = m_controller;
    auto *row = new CheckRow(data.ringtone.title, data.viewType, data.isSelect, [controller, index] {
        if (controller)
            controller->selectRow(index);
    });
    row->setObjectName(QStringLiteral("ringtoneRow%1").arg(index));
    auto *image = new QLabel;
    image->setFixedSize(DesignUnits::w(30), DesignUnits::w(30));
    image->setScaledContents(true);
    const auto show = [image](bool playing) { image->setPixmap(assetImage(previewImage(playing))); };
    // The present state is drawn once by hand, then the listener redraws on each change without
    // going through showRows.
    show(data.isPlaying.value());
    data.isPlaying.listen(image, show);
    // The image gets a tap area of its own, so playing a sound is a separate action from choosing
    // the row.
    auto *preview = new CInkWell(image, [controller, index] {
        if (controller)
            controller->togglePreview(index);
    });
    preview->setObjectName(QStringLiteral("ringtonePreview"));
    row->addTrailing(preview);
    return row;
}
