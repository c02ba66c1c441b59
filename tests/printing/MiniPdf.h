#pragma once
// A PDF file made by hand: objects 1 to n with the bodies given, a cross-reference table that
// points at each and a trailer, so that each test breaks exactly one thing.
#include <cstdio>
#include <string>
#include <vector>

namespace testing_support {

struct MiniPdf {
    std::vector<std::string> objects; // object i + 1's body
    std::string trailerExtra = "/Root 1 0 R";

    std::string bytes() const
    {
        std::string pdf = "%PDF-1.4\n";
        std::vector<std::size_t> offsets;
        for (std::size_t i = 0; i < objects.size(); ++i) {
            offsets.push_back(pdf.size());
            pdf += std::to_string(i + 1) + " 0 obj\n" + objects[i] + "\nendobj\n";
        }
        const std::size_t xref = pdf.size();
        pdf += "xref\n0 " + std::to_string(objects.size() + 1) + "\n0000000000 65535 f \n";
        for (std::size_t offset : offsets) {
            char line[32];
            std::snprintf(line, sizeof line, "%010zu 00000 n \n", offset);
            pdf += line;
        }
        pdf += "trailer\n<< /Size " + std::to_string(objects.size() + 1) + " " + trailerExtra + " >>\nstartxref\n"
            + std::to_string(xref) + "\n%%EOF\n";
        return pdf;
    }
};

// Catalog 1, a page tree whose order is not that of the object numbers: 2 holds [5 3], 5 holds
// [4 6]; the pages are 4, 6, 3.
inline MiniPdf ThreePagesOutOfOrder()
{
    MiniPdf pdf;
    pdf.objects = {
        "<< /Type /Catalog /Pages 2 0 R >>",
        "<< /Type /Pages /Kids [5 0 R 3 0 R] /Count 3 /MediaBox [0 0 595 842] >>",
        "<< /Type /Page /Parent 2 0 R >>",
        "<< /Type /Page /Parent 5 0 R >>",
        "<< /Type /Pages /Parent 2 0 R /Kids [4 0 R 6 0 R] /Count 2 >>",
        "<< /Type /Page /Parent 5 0 R /MediaBox [0 0 300 400] >>",
    };
    return pdf;
}

} // namespace testing_support
