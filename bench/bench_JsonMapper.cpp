// Decoding service answers into records, against the bare JSON parse of the same text:
// a search answer of 1,000 videos and a learning-areas tree of 5,000 nodes. Freeing what
// an iteration built is left out of both timings: it measures neither parsing nor mapping.
#include "foundation/JsonMapper.h"
#include "records/CurriculumLearningAreas.h"
#include "records/Video.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QUuid>
#include <benchmark/benchmark.h>

namespace {

// Times JsonMapper turning JSON text into records, the bare parse of the same text, and the way
// back for the search answer. SearchAnswer and LearningAreas build the two texts, which SearchText
// and AreasText keep in statics. Parsing and decoding run through Measure, and the decoding
// benchmarks also check what came out, so a mapper that drops records can't pass for a fast one.
// Guid puts its seed in a UUID's first group, so equal seeds give equal ids: Guid(1) is
// 00000001-1234-5678-0102-030405060708.
QString Guid(int seed)
{
    return QUuid(uint(seed), 0x1234, 0x5678, 1, 2, 3, 4, 5, 6, 7, 8).toString(QUuid::WithoutBraces);
}

// The keys the search endpoint sends for a video.
QByteArray SearchAnswer(int videos)
{
    QJsonArray array;
    for (int i = 0; i < videos; ++i) {
        QJsonObject video;
        video.insert("Id", Guid(i));
        video.insert("LibraryId", Guid(1));
        // Months run from 1 to 9 and days from 10 to 19, so every i gives a real date: i = 10
        // gives 2023-02-10.
        video.insert("DateCreated", QStringLiteral("2023-0%1-1%2T10:15:30Z").arg(1 + i % 9).arg(i % 10));
        video.insert("Description",
                     QStringLiteral("A look at how plant and animal cells divide, grow and specialise, "
                                    "with microscope footage and simple diagrams for year %1 students.")
                         .arg(i % 12));
        video.insert("Producer", QStringLiteral("Classroom Films"));
        video.insert("Rating", QStringLiteral("PG"));
        video.insert("RatingValue", 2);
        video.insert("Series", QStringLiteral("Biology Basics"));
        video.insert("Title", QStringLiteral("Cells and Division, part %1").arg(i));
        video.insert("Origin", QJsonValue::Null);
        video.insert("TrackingCode", QStringLiteral("PX%1").arg(100000 + i));
        video.insert("Year", 2019);
        // The videos share 40 categories, seeds 1000 to 1039, clear of the 0 to 999 that 1,000
        // videos use for their own ids.
        video.insert("CategoryId", Guid(1000 + i % 40));
        video.insert("CategoryName", QStringLiteral("Science"));
        video.insert("Filesize", qint64(734003200) + i);
        video.insert("ThumbUrl", QStringLiteral("https://cdn.example/thumbs/%1.jpg").arg(i));
        video.insert("Module", QStringLiteral("LIBRARY"));
        video.insert("Duration", 1260 + i);
        video.insert("ShowLicence", i % 2 == 0);
        array.append(video);
    }
    return QJsonDocument(array).toJson(QJsonDocument::Compact);
}

// 50 subjects, 450 years, 1,500 strands and 3,000 sub-strands.
QByteArray LearningAreas()
{
    // The tree is sent as four flat lists: a child names its parent by id (SubjectId, YearId,
    // StrandId) and is not nested in it.
    QJsonArray subjects, years, strands, subStrands;
    // One counter numbers the nodes of all four levels, so no two share an id. It ends at 50 + 450
    // + 1,500 + 3,000 = 5,000, the total DecodeLearningAreas checks.
    int id = 0;
    for (int s = 0; s < 50; ++s) {
        const QString subjectId = Guid(++id);
        subjects.append(QJsonObject{{"Id", subjectId}, {"Name", QStringLiteral("Subject %1").arg(s)}});
        for (int y = 0; y < 9; ++y) {
            const QString yearId = Guid(++id);
            years.append(QJsonObject{
                {"SubjectId", subjectId}, {"Id", yearId}, {"Name", QStringLiteral("Year %1").arg(y)}});
            // At four strands a year, 375 years use up the 1,500: subjects 0 to 40 in full and
            // years 0 to 5 of subject 41. Later years are still added, without strands, to reach
            // 450.
            if (strands.size() >= 1500)
                continue;
            for (int t = 0; t < 4 && strands.size() < 1500; ++t) {
                const QString strandId = Guid(++id);
                strands.append(QJsonObject{
                    {"YearId", yearId}, {"Id", strandId}, {"Name", QStringLiteral("Strand %1").arg(t)}});
                for (int u = 0; u < 2; ++u)
                    subStrands.append(QJsonObject{{"StrandId", strandId},
                                                  {"Id", Guid(++id)},
                                                  {"Name", QStringLiteral("Sub-strand %1").arg(u)}});
            }
        }
    }
    const QJsonObject areas{{"Version", "2024.1"},
                            {"Subjects", subjects},
                            {"Years", years},
                            {"Strands", strands},
                            {"SubStrands", subStrands}};
    return QJsonDocument(areas).toJson(QJsonDocument::Compact);
}

const QByteArray& SearchText()
{
    // Built once, as the library may call a benchmark function several times while it settles the
    // number of iterations.
    static const QByteArray text = SearchAnswer(1000);
    return text;
}

const QByteArray& AreasText()
{
    static const QByteArray text = LearningAreas();
    return text;
}

// Callers must name Result, which can't be deduced from the arguments; it has to be
// default-constructible and assignable. The text is an argument, so it is built before the loop
// and isn't timed.
template <class Result, class Work> void Measure(benchmark::State& state, const QByteArray& text, Work work)
{
    for (auto _ : state) {
        Result result = work(text);
        benchmark::DoNotOptimize(result);
        state.PauseTiming();
        // Frees the records while the clock is stopped. Left to the end of the loop body, the
        // destructor would do that work with the clock running again.
        result = Result();
        state.ResumeTiming();
    }
    state.SetBytesProcessed(state.iterations() * text.size());
}

void ParseSearchAnswer(benchmark::State& state)
{
    Measure<QJsonDocument>(state, SearchText(),
                           [](const QByteArray& text) { return JsonMapper::Parse(text); });
}

void DecodeSearchAnswer(benchmark::State& state)
{
    Measure<QList<std::shared_ptr<Video>>>(state, SearchText(), [&](const QByteArray& text) {
        auto videos = JsonMapper::Deserialize<QList<std::shared_ptr<Video>>>(text);
        // The title is read only when the count is right, so last() is never called on an empty
        // list. Numbering starts at 0, hence part 999 for the thousandth video.
        if (videos.size() != 1000 || videos.last()->Title() != QStringLiteral("Cells and Division, part 999"))
            state.SkipWithError("wrong records");
        return videos;
    });
}

void ParseLearningAreas(benchmark::State& state)
{
    Measure<QJsonDocument>(state, AreasText(),
                           [](const QByteArray& text) { return JsonMapper::Parse(text); });
}

void DecodeLearningAreas(benchmark::State& state)
{
    Measure<std::shared_ptr<CurriculumLearningAreas>>(state, AreasText(), [&](const QByteArray& text) {
        auto areas = JsonMapper::Deserialize<std::shared_ptr<CurriculumLearningAreas>>(text);
        const auto nodes = areas->Subjects().size() + areas->Years().size() + areas->Strands().size() +
                           areas->SubStrands().size();
        if (nodes != 5000)
            state.SkipWithError("wrong node count");
        return areas;
    });
}

void EncodeSearchAnswer(benchmark::State& state)
{
    // Decoded once, before the loop, so that only Serialize and the freeing of its answer are
    // timed.
    const auto videos = JsonMapper::Deserialize<QList<std::shared_ptr<Video>>>(SearchText());
    for (auto _ : state)
        benchmark::DoNotOptimize(JsonMapper::Serialize(videos));
}

} // namespace

BENCHMARK(ParseSearchAnswer)->Unit(benchmark::kMillisecond);
BENCHMARK(DecodeSearchAnswer)->Unit(benchmark::kMillisecond);
BENCHMARK(ParseLearningAreas)->Unit(benchmark::kMillisecond);
BENCHMARK(DecodeLearningAreas)->Unit(benchmark::kMillisecond);
BENCHMARK(EncodeSearchAnswer)->Unit(benchmark::kMillisecond);

BENCHMARK_MAIN();
