#include "signed_in_on_kamailio.h"

QString SignedInOnKamailio::start(const QList<QPair<QString, QString>> &extraUsers,
                                  bool waitForRegistration) {
    if (const QString error = service.start(extraUsers); !error.isEmpty())
        return error;
    app = std::make_unique<SignedInApp>();
    return app->start(waitForRegistration);
}
