/*
 * Maps the version record, with seq and isForce required and the texts optional.
 */
#include "network/data/result_version_check_data.h"

namespace marvik::data {

MARVIK_RECORD_SCHEMA(ResultVersionCheckData) {
    // A plain bool cannot show that its key was missing, so isForce is required rather than given
    // a silent default. version and message still need a test before use.
    static const auto table = std::move(Schema<ResultVersionCheckData>("ResultVersionCheckData")
                                            .required("seq", &ResultVersionCheckData::seq)
                                            .optional("osType", &ResultVersionCheckData::osType)
                                            .optional("version", &ResultVersionCheckData::version)
                                            .required("isForce", &ResultVersionCheckData::isForce)
                                            .optional("message", &ResultVersionCheckData::message)
                                            .optional("regDate", &ResultVersionCheckData::regDate)
                                            .optional("modDate", &ResultVersionCheckData::modDate));
    return table;
}

} // namespace marvik::data
