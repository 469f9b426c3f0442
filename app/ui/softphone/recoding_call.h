#pragma once

#include "network/data/call_data.h"

#include <QVariantMap>
#include <QWidget>

class CommonRecodingController;
class PagedListView;

// What a recording row shows in its name column.
struct RecodingRowText {
    QString name;
    QString label; // contacts only: the nickname or kind label, then the number
    QString time;
    QString recordTime;
};

// "녹음목록": the recorded calls by day, each played inline and saved after the precaution dialog.
class RecodingCall : public QWidget {
    Q_OBJECT
public:
    explicit RecodingCall(const QVariantMap &arguments = {}, QWidget *parent = nullptr);
    ~RecodingCall() override;

    static void open(const QVariantMap &arguments = {});

    CommonRecodingController *controller() const { return m_controller; }
    PagedListView *list() const { return m_list; }

    // "오전 9:05" from "yyyy-MM-dd HH:mm:ss"; "" without a time.
    static QString getCallTime(const QString &callTime);
    static RecodingRowText rowText(const marvik::data::CallData &row);

private:
    QWidget *recodingItem(int index);

    CommonRecodingController *m_controller;
    PagedListView *m_list;
};
