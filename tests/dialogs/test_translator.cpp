// TestCeviri { } lets a test stand in for a translation of Qt's own texts: kur(baglam,
// kaynak, ceviri) installs one that gives `ceviri` for that text, kaldir() removes it.
#include <QCoreApplication>
#include <QQmlEngine>
#include <QTranslator>

namespace {

class OneText : public QTranslator
{
public:
    QString context, source, translation;
    [[nodiscard]] bool isEmpty() const override { return false; }
    [[nodiscard]] QString translate(const char *ctx, const char *text, const char *, int) const override
    {
        return context == QLatin1String(ctx) && source == QLatin1String(text) ? translation : QString();
    }
};

class TestCeviri : public QObject
{
    Q_OBJECT
public:
    ~TestCeviri() override { kaldir(); }

    Q_INVOKABLE void kur(const QString &baglam, const QString &kaynak, const QString &ceviri)
    {
        kaldir();
        m_translator.context = baglam;
        m_translator.source = kaynak;
        m_translator.translation = ceviri;
        m_installed = QCoreApplication::installTranslator(&m_translator);
    }
    Q_INVOKABLE void kaldir()
    {
        if (m_installed)
            QCoreApplication::removeTranslator(&m_translator);
        m_installed = false;
    }

private:
    OneText m_translator;
    bool m_installed = false;
};

void registerTestCeviri()
{
    qmlRegisterType<TestCeviri>("Norvik.TestSupport", 1, 0, "TestCeviri");
}

} // namespace

Q_COREAPP_STARTUP_FUNCTION(registerTestCeviri)

#include "test_translator.moc"
