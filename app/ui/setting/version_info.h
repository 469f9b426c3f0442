#pragma once

#include "core/widgets/page.h"
#include "ui/setting/version_info_controller.h"

#include <QPointer>

// "버전 정보": whether the teacher runs the newest version, and the way to the updater when not.
class VersionInfo : public Page {
    Q_OBJECT
public:
    explicit VersionInfo(QWidget *parent = nullptr);

    static void open();

    VersionInfoController *controller() const { return m_controller; }

private:
    QWidget *buildBody();

    QPointer<VersionInfoController> m_controller;
};
