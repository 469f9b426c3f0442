#pragma once

#include <QString>
#include <QStringList>

// Deployment settings: every service address and switch that is not the user's
// choice. Read once from data/marvik.json beside the executable, or from the
// file named by the environment variable MARVIK_CONFIG. The service addresses
// ("apiBaseUrl", "webBaseUrl", "serviceWebUrl", "softphoneServerHost") must be
// given; any other missing key keeps its default. A file without them, or one
// that cannot be read, is unusable (unusableReason()).
//
// JSON keys (all optional):
//   "apiBaseUrl"           text  REST/JSON server base; request paths are appended
//   "webBaseUrl"           text  base of the service web pages ("/main", "/join/user", ...)
//   "serviceWebUrl"        text  scheme and host of ring/message sounds and the caller picture
//   "helpPageUrl"          text  the help page (not under the web base)
//   "messengerChannelUrl"  text  the service's messenger channel chat
//   "softphoneServerHost"  text  host name sent as Origin (and Host with ":15568") on the SIP WebSocket
//   "stunHosts"            list  STUN host names, in order; each becomes "stun:" host ":19302"
//   "installerDownloadUrl" text  the installer download (object name "marvik_installer.exe")
//   "installerPublisher"   text  signer the downloaded installer must be issued to
//   "installedUpdaterPath" text  updater program started by the title bar and the version screen
//   "attachmentMaxKiB"     int   largest file a message may carry, in KiB; a larger pick is refused
//   "sipTrace"             bool  print SIP messages (credentials redacted)
//   "mediaTestSource"      bool  test tone and counting sink instead of sound devices
//   "iceGatherTimeoutMs"   int   cap of ICE gathering before the SDP is sent
//   "iceGatherAfterHostMs" int   cap of ICE gathering after the first host candidate
//   "iceLocalAddresses"    list  local addresses ICE may use; empty means every interface
//   "extraCaFile"          text  PEM file trusted besides the system CAs (tests, sandbox)
//   "replyMaxBytes"        int   largest REST reply read, at most the default; a larger one is refused
//   "replyMaxValues"       int   most values one REST reply may hold, at most the default
//   "requestDeadlineMs"    int   longest a REST request may take in all, however its body trickles
//
// The API and web addresses must be https: insecureAddress() names one that is not. The module
// does not start on unusable settings; it says why on the console and in a window.
struct AppSettings {
    QString apiBaseUrl = QStringLiteral("https://api.marvik.invalid");
    QString webBaseUrl = QStringLiteral("https://www.marvik.invalid/web");
    QString serviceWebUrl = QStringLiteral("https://www.marvik.invalid");
    QString helpPageUrl = QStringLiteral("https://help.marvik.invalid/guide");
    QString messengerChannelUrl = QStringLiteral("https://channel.marvik.invalid/chat");
    QString softphoneServerHost = QStringLiteral("sip.marvik.invalid");
    QStringList stunHosts{QStringLiteral("stun1.marvik.invalid"), QStringLiteral("stun2.marvik.invalid")};
    QString installerDownloadUrl =
        QStringLiteral("https://files.marvik.invalid/release/marvik_installer.exe");
    QString installerPublisher = QStringLiteral("Tarnwell");
    QString installedUpdaterPath = QStringLiteral("C://Program Files (x86)//RuzovErov//rirazazazU.exe");
    int attachmentMaxKiB = 10 * 1024;
    bool sipTrace = false;
    bool mediaTestSource = false;
    int iceGatherTimeoutMs = 3000;
    int iceGatherAfterHostMs = 500;
    QStringList iceLocalAddresses;
    QString extraCaFile;
    int replyMaxBytes = 32 * 1024 * 1024;
    int replyMaxValues = 250000;
    int requestDeadlineMs = 120000;
    // Set by fromFile and fromJson: why the file cannot serve the program (it cannot be read, is no
    // JSON object, or lacks a service address); empty when it can.
    QString fileProblem;

    // The settings of this process, loaded on first use (UI thread).
    static const AppSettings &current();
    // Reads the configuration file again (after MARVIK_CONFIG changed).
    static void reload();
    // Replaces the settings of this process (tests that build them in code).
    static void setCurrent(const AppSettings &settings);

    // MARVIK_CONFIG when set, else data/marvik.json beside the executable.
    static QString configPath();
    // Defaults overlaid with the file's keys; warning receives why the file or a key was not used.
    static AppSettings fromFile(const QString &path, QStringList *warnings = nullptr);
    static AppSettings fromJson(const QByteArray &json, QStringList *warnings = nullptr);

    // Why the API or web address cannot be used (it is not https); empty when both are.
    QString insecureAddress() const;
    // Why the program cannot start on these settings (fileProblem, else insecureAddress()); empty
    // when it can.
    QString unusableReason() const;
};
