#pragma once

#include <QString>

namespace marvik::data {

// One vibration-pattern choice of the vibration settings; it has no JSON form.
struct DataVibraion {
    qint64 value = 0;
    QString title;
    QString viewType;
    bool isSelect = false;
};

} // namespace marvik::data
