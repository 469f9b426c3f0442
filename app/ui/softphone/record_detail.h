#pragma once

#include "network/data/call_data.h"

#include <QVariantMap>
#include <QWidget>

class CommonRecordDetailController;
class PagedListView;

// The transcript of a recorded call as bubbles over its player; the spoken line shows in red.
class RecordDetail : public QWidget {
    Q_OBJECT
public:
    explicit RecordDetail(const QVariantMap &arguments, QWidget *parent = nullptr);
    ~RecordDetail() override;

    // The detail of one recording ("recodingData").
    static void open(const marvik::data::CallData &recording);

    CommonRecordDetailController *controller() const { return m_controller; }
    PagedListView *list() const { return m_list; }

    // The contact popup of the "more" button.
    static QWidget *addressDetailPopup(CommonRecordDetailController *controller);

private:
    QWidget *messageDetailListItem(int index);
    QWidget *playerPanel();

    CommonRecordDetailController *m_controller;
    PagedListView *m_list;
};
