// How long the game's GUI thread stalls when a sound plays. The real window
// deals four cards and is made to mismatch a pair again and again, each time
// playing the buzz; a 1 ms watchdog timer on the GUI thread shows how long the
// event loop could not run. The first mismatch also starts the sound helper and
// reaches the sound server, so it is reported apart from the later ones; a
// quiet stretch before any sound gives the watchdog's own noise.
// bench/soundstall.sh runs it with and without a sound server.
#include "form.h"
#include "gametables.h"
#include "sound.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QMetaObject>
#include <QSpinBox>
#include <QTime>
#include <QTimeEdit>
#include <QTimer>

#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int tickMs = 1;
constexpr qint64 nsPerMs = 1000000;
constexpr int msPerSecond = 1000;
constexpr int cardsInPlay = 4;
constexpr int shownSeconds = 1;       // how long a mismatch stays up
constexpr int settleMs = 500;         // the first paints, before anything is measured
constexpr int measuredMs = 300;       // watched from the two answers on
constexpr int laterMismatches = 8;    // after the first
constexpr int turnBackMarginMs = 300; // past the turn-back, so the cards take clicks again

// Exit statuses when nothing could be measured.
constexpr int noPictures = 2;
constexpr int noMismatch = 3;

// Ticks every millisecond on the GUI thread. While measuring, keeps the longest
// time between two ticks less the interval: how long the event loop was held.
class GapMeter : public QObject
{
public:
    GapMeter()
    {
        timer.setTimerType(Qt::PreciseTimer);
        timer.setInterval(tickMs);
        connect(&timer, &QTimer::timeout, this, &GapMeter::tick);
        clock.start();
        lastTick = clock.nsecsElapsed();
        timer.start();
    }

    // The first tick after begin() counts from the tick before it, so what
    // runs between begin() and returning to the event loop is measured too.
    void begin()
    {
        longest = 0;
        measuring = true;
    }

    double endMs()
    {
        measuring = false;
        return double(longest) / nsPerMs;
    }

private:
    void tick()
    {
        const qint64 now = clock.nsecsElapsed();
        if (measuring)
            longest = std::max(longest, now - lastTick - tickMs * nsPerMs);
        lastTick = now;
    }

    QTimer timer;
    QElapsedTimer clock;
    qint64 lastTick = 0;
    qint64 longest = 0;
    bool measuring = false;
};

// Runs the event loop, watchdog included, for a while.
void runEventsMs(int ms)
{
    QEventLoop loop;
    QTimer::singleShot(ms, Qt::PreciseTimer, &loop, &QEventLoop::quit);
    loop.exec();
}

double longestGapMs(GapMeter& meter, const std::function<void()>& action)
{
    meter.begin();
    action();
    runEventsMs(measuredMs);
    return meter.endMs();
}

double median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t middle = values.size() / 2;
    return values.size() % 2 ? values[middle] : (values[middle - 1] + values[middle]) / 2;
}

// Two cards of the deal with different pictures.
bool findMismatch(int& first, int& second)
{
    for (const auto& [key, entry] : dealTable) {
        for (const auto& [otherKey, other] : dealTable) {
            if (entry->image != other->image) {
                first = entry->position;
                second = other->position;
                return true;
            }
        }
    }
    return false;
}

int measure()
{
    form w;
    if (w.hasLoadError()) {
        std::fprintf(stderr, "sound-stall: error: no images/ in the working directory\n");
        return noPictures;
    }
    w.show();
    w.imageNumber->setValue(cardsInPlay);
    w.duration->setTime(QTime(0, 0, shownSeconds));
    QMetaObject::invokeMethod(&w, "startNewGame");
    int first = 0;
    int second = 0;
    if (!findMismatch(first, second)) {
        std::fprintf(stderr, "sound-stall: error: the deal has no two different pictures\n");
        return noMismatch;
    }

    GapMeter meter;
    runEventsMs(settleMs);

    const auto quiet = [] {};
    std::vector<double> baseline;
    for (int i = 0; i <= laterMismatches; ++i)
        baseline.push_back(longestGapMs(meter, quiet));

    const auto mismatch = [&w, first, second] {
        w.answer(first);
        w.answer(second);
    };
    const double firstGap = longestGapMs(meter, mismatch);
    std::vector<double> later;
    for (int i = 0; i < laterMismatches; ++i) {
        runEventsMs(shownSeconds * msPerSecond - measuredMs + turnBackMarginMs);
        later.push_back(longestGapMs(meter, mismatch));
    }

    std::printf("Longest event-loop gap of the GUI thread (ms), %d ms watchdog, "
                "%d ms from each mismatch on\n",
                tickMs, measuredMs);
    std::printf("first    %.2f  first mismatch (starts the sound helper)\n", firstGap);
    std::printf("later    %.2f  longest of %d later mismatches\n",
                *std::max_element(later.begin(), later.end()), laterMismatches);
    std::printf("median   %.2f  median of the later mismatches\n", median(later));
    std::printf("baseline %.2f  longest of %d quiet stretches, before any sound\n",
                *std::max_element(baseline.begin(), baseline.end()), int(baseline.size()));
    return 0;
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const int status = measure();
    // The sound helper ends with the game, as in the game itself.
    stopSounds();
    return status;
}
