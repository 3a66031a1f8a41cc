#pragma once
// The add-user form's values: the request body being built and the picked picture.
// The form makes one in QML; it lives as long as the form.

#include <QCoro/QCoroTask>
#include <QObject>
#include <QString>
#include <QVariantMap>
#include <qqmlregistration.h>

#include <json/json.h>

namespace norvik::sistem {

class KullaniciEkleFormService : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    // The picked picture's local path; empty when there is none.
    Q_PROPERTY(QString secilenResim READ secilenResim NOTIFY secilenResimChanged FINAL)
    // The same as a file address, for pictures to show; empty when there is none.
    Q_PROPERTY(QString secilenResimAdresi READ secilenResimAdresi NOTIFY secilenResimChanged FINAL)
    // What the text boxes show (see degerler()).
    Q_PROPERTY(QVariantMap degerler READ degerler NOTIFY degerlerChanged FINAL)
public:
    explicit KullaniciEkleFormService(QObject *parent = nullptr);

    [[nodiscard]] const Json &formVerisi() const { return m_formVerisi; }
    [[nodiscard]] QString secilenResim() const { return m_secilenResim; }
    [[nodiscard]] QString secilenResimAdresi() const;

    // The text values of formVerisi by key, as the text boxes show them ("" for null).
    [[nodiscard]] QVariantMap degerler() const;
    // Stores a box's text under its key; the boxes bound to degerler follow.
    Q_INVOKABLE void degistir(const QString &anahtar, const QString &metin);

    // Opens the image picker over the root window; its choice, or nothing when it was
    // cancelled, becomes secilenResim.
    Q_INVOKABLE void profilResmiSec();
    Q_INVOKABLE void profilResmiSil();
    void setSecilenResim(const QString &yol);

    // Sends the form through the user service's ekleIstek, unless it is busy.
    Q_INVOKABLE void gonder();

Q_SIGNALS:
    void secilenResimChanged();
    void degerlerChanged();

private:
    QCoro::Task<> gonderimi();

    // Keys in this order; "uygulamalar" is always the one application.
    Json m_formVerisi = Json{{"isim", nullptr},         {"soyisim", nullptr},
                             {"kullaniciAdi", nullptr}, {"parola", nullptr},
                             {"parolaTekrar", nullptr}, {"telefon", nullptr},
                             {"eposta", nullptr},       {"uygulamalar", Json::array({"Keral Döküm"})},
                             {"profilResmi", nullptr}};
    QString m_secilenResim;
};

} // namespace norvik::sistem
