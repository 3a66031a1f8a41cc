#pragma once

#include <QObject>
#include <QQmlEngine>
#include <QQuickWindow>
#include <QString>
#include <QVariantMap>
#include <qqmlregistration.h>

#include <json/json.h>

namespace norvik {

// The state of the kit's sign-up page: the form in the order the request body carries
// it, and the picked profile picture. The page makes one in QML; it lives as long as
// the page.
//
// QML: form (the entries by key), anlasma (the agreement box), pickedImage (a local file path, "" when none),
// setFormValue(key, value), profilResmiSec(window), profilResmiSil(), sendForm().
class SignUpController : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(QVariantMap form READ formVariant NOTIFY formChanged FINAL)
    Q_PROPERTY(QString pickedImage READ pickedImage WRITE setPickedImage NOTIFY pickedImageChanged FINAL)
    Q_PROPERTY(bool anlasma READ anlasma NOTIFY formChanged FINAL)
public:
    explicit SignUpController(QObject *parent = nullptr);

    // "kullaniciAdi", "ePosta", "parola", "parolaTekrar", "isim", "soyIsim",
    // "profilResmi" (null until a picture is sent), "anlasma" (false).
    [[nodiscard]] const Json &form() const { return m_form; }
    [[nodiscard]] QVariantMap formVariant() const;
    // Whether the agreement box is ticked.
    [[nodiscard]] bool anlasma() const
    {
        const auto it = m_form.find("anlasma");
        return it != m_form.end() && it->is_boolean() && it->get<bool>();
    }
    [[nodiscard]] QString pickedImage() const { return m_pickedImage; }
    void setPickedImage(const QString &path);

    // Stores what a box or the agreement box reports: a text into a text entry, a flag
    // into "anlasma". Other keys and "profilResmi" are not the page's to set.
    Q_INVOKABLE void setFormValue(const QString &key, const QVariant &value);
    // Asks the image picker (the add-user form's) for one image file over `window` (else
    // the application's window); the chosen file becomes pickedImage, a cancelled pick
    // leaves no picture.
    Q_INVOKABLE void profilResmiSec(QQuickWindow *window = nullptr);
    Q_INVOKABLE void profilResmiSil();
    // Starts the request "Norvik.sistem.Uye.Ol" and returns; the answer is written to
    // the console. A picked file that cannot be read stops it before the request.
    // Returns whether the request was started.
    Q_INVOKABLE bool sendForm();

Q_SIGNALS:
    void formChanged();
    void pickedImageChanged();
    // The server's answer arrived (or the request failed): for those who wait on it.
    void sendFinished(bool answered);

private:
    Json m_form;
    QString m_pickedImage;
};

} // namespace norvik
