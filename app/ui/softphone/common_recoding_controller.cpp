/*
 * Holds a contact's list of call recordings and starts their playback and download. The list loads
 * page by page through the function given to recordList, first from onReady(). A download goes
 * from showWarningPopup() through the popup's callback to fileDownload(), which checks the row,
 * the address and the folder before handing over to the shared RecordingDownloads. Playback is
 * passed on to RecordingRows.
 */
#include "ui/softphone/common_recoding_controller.h"

#include "core/get.h"
#include "network/api/api_controller.h"
#include "platform/audio_player.h"
#include "platform/standard_folders.h"
#include "ui/common/recording_players.h"
#include "ui/common/recording_rows.h"
#include "ui/dialog/common_popup.h"
#include "ui/softphone/warning_popup.h"

#include <QDir>

using marvik::data::CallData;
using marvik::platform::AudioPlayer;

namespace {

// Keeps the whole path within what every desktop accepts.
constexpr int maxNamePart = 80;

bool isHttps(const QUrl &url) {
    return url.isValid() && url.scheme().compare(QLatin1String("https"), Qt::CaseInsensitive) == 0 &&
           !url.host().isEmpty();
}

// Drops what Windows refuses in a file name, so the name stays inside the target folder, and the
// invisible format characters (a right-to-left override makes a name read as another).
QString fileNamePart(const QString &text) {
    // The slash and the backslash are in this set, so a contact's name cannot lead into another
    // folder.
    static const QString refused = QStringLiteral("\\/:*?\"<>|");
    QString out;
    int kept = 0;
    // Walking over whole code points keeps a character outside the basic plane in one piece, where
    // a cut by UTF-16 units could leave half of a pair.
    for (const char32_t c : text.toUcs4()) {
        // Just the characters kept are counted, so dropped ones do not shorten the name. The count
        // is of code points: 80 emoji outside the basic plane make 160 UTF-16 units.
        if (kept == maxNamePart)
            break;
        // The range test must come before the cast to 16 bits. Without it U+1005C would be cut to
        // 0x5C and dropped as a backslash.
        if (c < 0x20 || c == 0x7f || QChar::category(c) == QChar::Other_Format ||
            (c <= 0xFFFF && refused.contains(QChar(char16_t(c)))))
            continue;
        out.append(QString::fromUcs4(&c, 1));
        ++kept;
    }
    return out;
}

} // namespace

// The page loader reads m_api and contactSeq when a page is requested, not when it is created
// here. contactSeq can therefore still be set in onReady().
CommonRecodingController::CommonRecodingController()
    : recordList(this, PageMerges::byDay<CallData>(),
                 [this](const PageRequest &request, PagedList<CallData>::Apply apply,
                        PagedList<CallData>::Failed failed) {
                     m_api->getRecordList(
                         contactSeq,
                         [apply](const marvik::data::ResultRecoding &reply) {
                             const auto &data = reply.resultData;
                             // A reply without a record is passed on as no content and zero pages.
                             apply(data ? data->content : std::nullopt, data ? data->totalPages : 0);
                         },
                         request.page, failed);
                 }),
      m_api(Get::put<APIController>()) {}

CommonRecodingController::~CommonRecodingController() = default;

void CommonRecodingController::onReady() {
    // This has to come before loadData(), as the request reads contactSeq. Without the argument
    // the field keeps the value it has.
    if (m_arguments.contains(QStringLiteral("contactSeq")))
        contactSeq = m_arguments.value(QStringLiteral("contactSeq")).toLongLong();
    loadData();
}

void CommonRecodingController::onClose() {
    playerInit();
}

void CommonRecodingController::loadData() {
    recordList.reload();
}

void CommonRecodingController::playerInit() {
    RecordingRows::playerInit(recordList);
}

void CommonRecodingController::play(qsizetype index) {
    RecordingRows::play(recordList, index, this);
}

void CommonRecodingController::showWarningPopup(qsizetype index) {
    const QList<CallData> &rows = recordList.rows.value();
    if (index < 0 || index >= rows.size())
        return;
    // A copy, since the list can change while the popup is open. The file name and the address
    // stay those of the row that was chosen.
    const CallData row = rows[index];
    const QPointer<CommonRecodingController> self(this);
    showPopup(warningPopup([self, index, row] {
        if (self)
            self->fileDownload(index, downloadFileName(row), row.record.value_or(QString()));
    }));
}

bool CommonRecodingController::isDownloading(qsizetype index) const {
    const QList<CallData> &rows = recordList.rows.value();
    if (index < 0 || index >= rows.size())
        return false;
    // The running downloads are looked up by callSeq and not by place, so the answer stays right
    // when rows move.
    return RecordingDownloads::instance()->isDownloading(rows[index].callSeq);
}

const RecodingPlatform &CommonRecodingController::platform() {
    // The defaults are created on first use, and a platform that already has a downloader is kept
    // as it is.
    if (!m_platform.downloader)
        m_platform = RecodingPlatform::createDefault();
    return m_platform;
}

void CommonRecodingController::fileDownload(qsizetype index, const QString &fileName,
                                            const QString &address) {
    const QList<CallData> &rows = recordList.rows.value();
    // An index outside the list or a recording already being fetched ends the call, so a second
    // tap does not start a second download.
    if (index < 0 || index >= rows.size() || isDownloading(index))
        return;
    const QUrl url(address);
    // An address that is not https, or has no host, ends here without a message.
    if (!isHttps(url))
        return;
    const RecodingPlatform &p = platform();
    QString folder = targetFolder(*p.folders);
#ifdef Q_OS_WIN
    if (folder.isEmpty()) {
        folder = QStringLiteral("c:\\temp");
        QDir().mkpath(folder);
    }
#endif
    // mkpath() also succeeds for a folder that already exists, so this stops just when there is no
    // folder or it cannot be created.
    if (folder.isEmpty() || !QDir().mkpath(folder))
        return;
    RecordingDownloads::instance()->start(rows[index], url, folder, fileName, p);
}

QString CommonRecodingController::downloadFileName(const CallData &row) {
    // A call type other than the two below leaves this empty, and the name then begins with the
    // underscore.
    QString kind;
    if (row.callType == QStringLiteral("RECV"))
        kind = QStringLiteral("수신");
    else if (row.callType == QStringLiteral("SEND"))
        kind = QStringLiteral("발신");
    // Only the digits of the time: whatever else a reply puts there never reaches the name.
    QString time;
    for (const QChar c : row.callTime.value_or(QString()))
        if (c >= u'0' && c <= u'9')
            time.append(c);
    // A RECV row with the contact name "A/B" and the time "09:41" gives "수신_AB_0941.mp3". A
    // missing name or time leaves its place empty, but both underscores stay.
    return kind + u'_' + fileNamePart(row.contactName.value_or(QString())) + u'_' + fileNamePart(time) +
           QStringLiteral(".mp3");
}

QString CommonRecodingController::targetFolder(const marvik::platform::StandardFolders &folders) {
    // The order is the preference: the first folder that is not empty is taken, the temporary one
    // last. With none the result is empty, which the caller has to handle.
    for (const QString &folder : {folders.downloads(), folders.documents(), folders.support(),
                                  folders.library(), folders.temporary()})
        if (!folder.isEmpty())
            return folder;
    return {};
}
