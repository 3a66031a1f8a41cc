#pragma once

#include <QCoro/QCoroSignal>
#include <QCoro/QCoroTask>
#include <QJSValue>
#include <QObject>
#include <QVariant>
#include <qqmlregistration.h>

#include <optional>

namespace norvik {

// The pending result of a dialog of dialogGoster: it completes once, with the value the
// dialog was closed with, or with none (an undefined value in QML, an empty optional in
// C++) when the dialog was dismissed by a press outside it or by Escape.
//
// QML:  const sonuc = NorvikCoreService.dialogGoster(this, icerik)
//       sonuc.then(function (deger) { ... })   // runs at once when already complete
//       sonuc.kapat(deger)                      // closes the dialog with a value
//       inside the content: NorvikDialog.kapat(deger)
// C++:  co_await sonuc->bekle() (or NorvikCoreService::dialogGoster<T>).
//
// The object lives as long as its dialog (until the closing animation has ended).
class NorvikDialogSonucu : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("made by NorvikCoreService.dialogGoster")
    Q_PROPERTY(bool tamamlandi READ tamamlandi NOTIFY bitti FINAL)
    Q_PROPERTY(QVariant deger READ deger NOTIFY bitti FINAL)
public:
    explicit NorvikDialogSonucu(QObject *parent = nullptr);
    ~NorvikDialogSonucu() override;

    [[nodiscard]] bool tamamlandi() const { return m_tamamlandi; }
    // Invalid while pending and when completed with none.
    [[nodiscard]] QVariant deger() const { return m_deger; }

    Q_INVOKABLE void then(const QJSValue &callback);
    // Asks the dialog to close with this value (none when invalid or null).
    Q_INVOKABLE void kapat(const QVariant &deger = {});

    // Called by the dialog as it closes; only the first call counts.
    Q_INVOKABLE void tamamla(const QVariant &deger);

    // Completes with the value, or empty for none.
    QCoro::Task<std::optional<QVariant>> bekle();

Q_SIGNALS:
    void bitti(const QVariant &deger);
    void kapatmaIstendi(const QVariant &deger);

private:
    void cagir(QJSValue callback) const;

    bool m_tamamlandi = false;
    QVariant m_deger;
    QList<QJSValue> m_bekleyenler;
};

} // namespace norvik
