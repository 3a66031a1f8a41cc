#pragma once

#include "kullanici_ekle_form_service.h"

#include <QObject>
#include <QPointer>
#include <qqmlregistration.h>

namespace norvik::sistem {

// The add-user form's state: made with the form, it hands a new KullaniciEkleFormService
// to the service registry and keeps the one the registry returns; gone with the form
// (the dialog closed), it removes that holder, so the next form starts empty.
class KullaniciEkleFormDurumu : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(norvik::sistem::KullaniciEkleFormService *formService READ formService CONSTANT FINAL)
public:
    explicit KullaniciEkleFormDurumu(QObject *parent = nullptr);
    ~KullaniciEkleFormDurumu() override;

    [[nodiscard]] KullaniciEkleFormService *formService() const { return m_formService; }

private:
    QPointer<KullaniciEkleFormService> m_formService;
};

} // namespace norvik::sistem
