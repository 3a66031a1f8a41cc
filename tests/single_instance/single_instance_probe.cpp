// A start of a second copy, without the program around it: prints what claim() decided
// ("run", "raised" or "no-answer").
//   single_instance_probe <name> [folder]   (default folder: the user's runtime folder)
#include <single_instance/single_instance.h>

#include <cstdio>

int main(int argc, char **argv)
{
    if (argc < 2)
        return 2;
    const QString name = QString::fromLocal8Bit(argv[1]);
    norvik::SingleInstance single(name,
                                  argc > 2 ? QString::fromLocal8Bit(argv[2]) : norvik::SingleInstance::runtimeFolder());
    switch (single.claim(std::chrono::seconds(3))) {
    case norvik::SingleInstance::Outcome::Run: std::puts("run"); break;
    case norvik::SingleInstance::Outcome::Raised: std::puts("raised"); break;
    case norvik::SingleInstance::Outcome::NoAnswer: std::puts("no-answer"); break;
    }
    return 0;
}
