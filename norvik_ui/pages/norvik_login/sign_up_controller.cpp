/*
 * Holds the sign-up form as one JSON object and posts it, together with the picked picture, as a
 * single request. Edits from the page change the form's entries in place, while the picture's path
 * is kept beside the form and read from disk only on sending. Sending gives the picture a new
 * identifier, writes that into the form and copies the form into the request. The outcome arrives
 * later through a signal, so the return value of the send tells only whether a request was
 * started.
 */
#include <pages/norvik_login/sign_up_controller.h>

#include <core/request/istek_yap.h>
#include <device/object_id.h>
#include <json/json_variant.h>
#include <picker/image_picker.h>
#include <services/norvik_core_service.h>

#include <QLoggingCategory>
#include <QPointer>
#include <QUrl>

Q_LOGGING_CATEGORY(lcSignUp, "norvik.signup")

namespace norvik {

// The starting values also fix each entry's type, which setFormValue() goes by: a boolean here
// stays a boolean, the other editable entries stay text.
SignUpController::SignUpController(QObject *parent)
    : QObject(parent), m_form(Json{{"kullaniciAdi", ""},
                                   {"ePosta", ""},
                                   {"parola", ""},
                                   {"parolaTekrar", ""},
                                   {"isim", ""},
                                   {"soyIsim", ""},
                                   {"profilResmi", nullptr},
                                   {"anlasma", false}})
{
}

QVariantMap SignUpController::formVariant() const
{
    return json::toVariant(m_form).toMap();
}

void SignUpController::setPickedImage(const QString &path)
{
    // The picker may hand over a file URL; the form reads a path.
    const QString local = path.startsWith(QLatin1String("file:")) ? QUrl(path).toLocalFile() : path;
    if (local == m_pickedImage)
        return;
    m_pickedImage = local;
    Q_EMIT pickedImageChanged();
}

void SignUpController::setFormValue(const QString &key, const QVariant &value)
{
    const std::string name = key.toStdString();
    const auto it = m_form.find(name);
    // Unknown keys are refused rather than added, since every entry of the form goes into the
    // request body.
    if (it == m_form.end() || name == "profilResmi") {
        qCWarning(lcSignUp) << "not a field of the sign-up form:" << key;
        return;
    }
    // The type of the stored entry decides, not that of the value: a number 42 given for "isim" is
    // kept as the text "42".
    if (it->is_boolean())
        *it = value.toBool();
    else
        *it = value.toString().toStdString();
    Q_EMIT formChanged();
}

void SignUpController::profilResmiSec(QQuickWindow *window)
{
    if (!window)
        window = NorvikCoreService::state()->navigatorWindow();
    // A cancelled pick arrives as an empty optional and becomes an empty path, which also drops a
    // picture picked earlier.
    picker::ImagePicker::pick(window, this,
                              [this](std::optional<QString> path) { setPickedImage(path.value_or(QString())); });
}

void SignUpController::profilResmiSil()
{
    setPickedImage(QString());
}

bool SignUpController::sendForm()
{
    NorvikFormData data;
    // Clears the identifier left by an earlier send; otherwise a form sent after its picture was
    // removed would still name that picture.
    m_form["profilResmi"] = nullptr;
    if (!m_pickedImage.isEmpty()) {
        // The part's field and file name are the picture's new identifier, which the
        // request body names in "profilResmi".
        const QString id = device::newObjectId();
        QString why;
        std::optional<NorvikFilePart> part = NorvikFilePart::fromFile(m_pickedImage, id, id, &why);
        if (!part) {
            qCWarning(lcSignUp) << "the picked picture cannot be read:" << why;
            // The entry may just have gone from an old identifier to null, so the page is told
            // here too. sendFinished() does not follow on this path; the false return is the only
            // answer.
            Q_EMIT formChanged();
            return false;
        }
        data.files.append(std::move(*part));
        m_form["profilResmi"] = id.toStdString();
    }
    // Copied only once "profilResmi" is settled, so the body and the attached file carry the same
    // identifier.
    data.reqBody = m_form;
    Q_EMIT formChanged();

    // The page may close before the answer comes; the callbacks then still log, but emit nothing.
    QPointer<SignUpController> self(this);
    auto stream = istek::istek_yap(QStringLiteral("Norvik.sistem.Uye.Ol"), std::move(data));
    stream.listen(
        [self](const istek::NorvikRequestResponse<> &item) {
            if (item.type != istek::NorvikRequestType::RESPONDED)
                return;
            qCInfo(lcSignUp).noquote() << "sign-up answer:"
                                       << QString::fromStdString(item.result ? item.result->dump()
                                                                             : std::string("null"));
            // True even when the answer carries no result, which is logged as "null".
            if (self)
                Q_EMIT self->sendFinished(true);
        },
        // The page shows nothing of a refused or failed request.
        [self](const NorvikErrors &errors) {
            qCDebug(lcSignUp) << "the sign-up request failed with" << errors.errors.size() << "errors";
            if (self)
                Q_EMIT self->sendFinished(false);
        });
    return true;
}

} // namespace norvik
