// kvo-run mat: matrix operations for the Python checks. Commands are read from standard input, one
// per line; each answer is one line starting with "= " (Taubin's trace of the projection estimator
// goes to standard output before its answer). A matrix is written "rows cols v v v ...", row by row.
//
//   seed N                         srand(N)
//   det M | inv M | pinv M | lu M | svd M | eig M | chol M | ludcmp M | art3 M | art4 M
//   geig A B
//   rot X|Y|Z|XYZ|ZYX|ZYZ|ZZYZ a [b c]
//   ang XYZ|ZYX|ZZYX|ZYZ M         (the three outputs start at 111 222 333)
//   cvt M x y | cvti M x y | cvt3 M X Y Z | cvti3 M X Y Z
//   h4p x y x' y' (four times)
//   hest lsm|fine|taubin|ransac THRESHOLD N x y x' y' ...
//   pest lsm|fine|taubin|ransac THRESHOLD N X Y Z u v ...
//   judgeh M | inliers M THRESHOLD N x y x' y' ...
//   hnorm N x y x' y' ...         pnorm N X Y Z u v ...
//   rand4 N | rand6 N
//   gen view F | gen camera rx ry rz tx ty tz | gen object ... | gen scale S | gen ... (applies to one
//   generator kept across commands), gen get, gen random-camera (12 bounds), gen random-view lo hi
#include "kvo_run_matrix.h"

#include <kvo/kvoMat.h>
#include <kvo/kvoMatCorresp.h>
#include <kvo/kvoMatEstimator.h>
#include <kvo/kvoMatGeneratorP.h>

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <sstream>
#include <string>
#include <vector>

namespace {

// Thrown by the readers and by command() for input that cannot be used; kvoRunMatrix catches it
// and ends the run.
struct BadCommand {
    std::string why;
};

// The token is taken as text and given to strtof, so inf and nan can be used as test values. A
// token with anything left over, such as 1.5x, is rejected.
float readFloat(std::istream& in) {
    std::string token;
    if (!(in >> token))
        throw BadCommand{"missing number"};
    char* end = nullptr;
    float v = std::strtof(token.c_str(), &end);
    if (end == token.c_str() || *end != '\0')
        throw BadCommand{"not a number: " + token};
    return v;
}

// Extraction stops at the first character that cannot belong to an integer, so 3.7 gives 3 and
// leaves .7 for the next read.
int readInt(std::istream& in) {
    long v = 0;
    if (!(in >> v))
        throw BadCommand{"missing integer"};
    return int(v);
}

kvoMat readMatrix(std::istream& in) {
    // Each declarator is finished before the next begins, so rows is read before cols. As two
    // arguments of one call, the reads could happen in either order.
    int rows = readInt(in), cols = readInt(in);
    // The product is formed in long, where long is 64 bits wide, so two large int sizes cannot
    // wrap around and slip under the limit.
    if (rows < 0 || cols < 0 || (long)rows * cols > 1000000)
        throw BadCommand{"bad matrix size"};
    kvoMat m(rows, cols, true);
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < cols; ++c) {
            // The number is read even when the matrix has no storage, so the operands that follow
            // it on the line stay in place.
            float v = readFloat(in);
            if (m.m_Allocated)
                m[r][c] = v;
        }
    return m;
}

// Nine significant digits identify a float uniquely, so the reader can recover the exact value and
// compare without a printing error.
std::string num(float v) {
    char text[32];
    std::snprintf(text, sizeof text, "%.9g", v);
    return text;
}

// Uses the layout readMatrix() accepts, so a result can be fed back as an operand. As the size
// comes first, several matrices can follow one another in an answer and still be told apart.
std::string mat(const kvoMat& m) {
    std::string out = std::to_string(m.m_Height) + " " + std::to_string(m.m_Width);
    for (int r = 0; r < m.m_Height; ++r)
        for (int c = 0; c < m.m_Width; ++c)
            out += " " + num(m[r][c]);
    return out;
}

// A result matrix that the operation may leave as it is: a recognisable 1x1 value.
kvoMat sentinel() {
    kvoMat m(1, 1, false);
    m[0][0] = -7.0f;
    return m;
}

// The first flush sends out what was already waiting, such as a trace. The second one matters when
// a program talks over a pipe: output there is normally held in a buffer, and the reader would
// wait for an answer that had not left.
void answer(const std::string& text) {
    std::fflush(stdout);
    std::printf("= %s\n", text.c_str());
    std::fflush(stdout);
}

void readPairsH(std::istream& in, kvoMatCorrespH& pairs) {
    int n = readInt(in);
    for (int i = 0; i < n; ++i) {
        // The four values are named first, because the order in which the arguments of add() are
        // evaluated is not fixed and reading inside the call could mix them up.
        float x = readFloat(in), y = readFloat(in), dx = readFloat(in), dy = readFloat(in);
        pairs.add(x, y, dx, dy);
    }
}

void readPairsP(std::istream& in, kvoMatCorrespP& pairs) {
    int n = readInt(in);
    for (int i = 0; i < n; ++i) {
        float X = readFloat(in), Y = readFloat(in), Z = readFloat(in), u = readFloat(in), v = readFloat(in);
        pairs.add(X, Y, Z, u, v);
    }
}

// A lone dash stands for an empty list, so the answer keeps its number of fields. The flags true,
// false, true give 101.
std::string flags(const std::vector<bool>& f) {
    std::string out;
    for (bool b : f)
        out += b ? '1' : '0';
    return out.empty() ? "-" : out;
}

// Runs one line: the first word picks the branch, which reads its operands from the rest and
// prints one answer. Bad input throws before that answer is printed. The generator is passed by
// reference because gen steps build on earlier ones.
void command(const std::string& line, kvoMatGeneratorP& gen) {
    std::istringstream in(line);
    std::string op;
    // A blank line gets no answer at all, which matters to a client that matches answers to the
    // lines it sent.
    if (!(in >> op))
        return;
    if (op == "seed") {
        std::srand(unsigned(readInt(in)));
        answer("ok");
    } else if (op == "det") {
        answer(num(readMatrix(in).getDeterminant()));
    } else if (op == "inv" || op == "pinv") {
        // The result starts as the sentinel, so an inversion that fails without touching it prints
        // as "0 1 1 -7".
        kvoMat m = readMatrix(in), r = sentinel();
        bool ok = op == "inv" ? m.getInversedMatrix(r) : m.getInversedMatrix_Pseudo(r);
        answer(std::to_string(ok) + " " + mat(r));
    } else if (op == "lu") {
        kvoMat m = readMatrix(in), L, U;
        bool ok = m.getDecomposedMatrix_LU(L, U);
        answer(std::to_string(ok) + " " + mat(L) + " " + mat(U));
    } else if (op == "svd") {
        kvoMat m = readMatrix(in), U, W, V;
        bool ok = m.getDecomposedMatrix_SV(U, W, V);
        answer(std::to_string(ok) + " " + mat(U) + " " + mat(W) + " " + mat(V));
    } else if (op == "eig") {
        kvoMat m = readMatrix(in), values, vectors;
        bool ok = m.getEigenValue(values, vectors);
        answer(std::to_string(ok) + " " + mat(values) + " " + mat(vectors));
    } else if (op == "geig") {
        kvoMat a = readMatrix(in), b = readMatrix(in), values, vectors;
        bool ok = a.getGeneralizedEigenValue(b, values, vectors);
        answer(std::to_string(ok) + " " + mat(values) + " " + mat(vectors));
    } else if (op == "chol") {
        kvoMat m = readMatrix(in);
        // The routine is given only m, so its result is read back from the same matrix.
        bool ok = nr_choldc(m);
        answer(std::to_string(ok) + " " + mat(m));
    } else if (op == "ludcmp") {
        kvoMat m = readMatrix(in);
        // One entry per column, and at least one so that data() is usable. The entries serve the
        // call only and are not part of the answer.
        std::vector<int> indx(size_t(m.m_Width > 0 ? m.m_Width : 1), -1);
        float d = 0.0f;
        bool ok = nr_ludcmp(m, indx.data(), &d);
        std::string text = std::to_string(ok) + " " + num(d) + " " + mat(m);
        answer(text);
    } else if (op == "art3" || op == "art4") {
        kvoMat m = readMatrix(in), A, R, T;
        bool ok =
            op == "art3" ? m.getDecomposedMatrix_ART_3x3(A, R, T) : m.getDecomposedMatrix_ART_3x4(A, R, T);
        answer(std::to_string(ok) + " " + mat(A) + " " + mat(R) + " " + mat(T));
    } else if (op == "rot") {
        std::string conv;
        in >> conv;
        kvoMat m;
        if (conv == "X" || conv == "Y" || conv == "Z") {
            float a = readFloat(in);
            if (conv == "X")
                m.setDataRotationMatrix_X_3x3(a);
            else if (conv == "Y")
                m.setDataRotationMatrix_Y_3x3(a);
            else
                m.setDataRotationMatrix_Z_3x3(a);
        } else {
            // Three angles are read before the name is checked, so an unknown convention with
            // fewer numbers is reported as a missing number.
            float a = readFloat(in), b = readFloat(in), c = readFloat(in);
            if (conv == "XYZ")
                m.setDataRotationMatrix_XYZ_3x3(a, b, c);
            else if (conv == "ZYX")
                m.setDataRotationMatrix_ZYX_3x3(a, b, c);
            else if (conv == "ZYZ")
                m.setDataRotationMatrix_ZYZ_3x3(a, b, c);
            else if (conv == "ZZYZ")
                m.setDataRotationMatrix_ZZYZ_3x3(a, b, c);
            else
                throw BadCommand{"unknown convention " + conv};
        }
        answer(mat(m));
    } else if (op == "ang") {
        std::string conv;
        in >> conv;
        kvoMat m = readMatrix(in);
        // Recognisable starting values show which outputs the call left alone.
        float a = 111.0f, b = 222.0f, c = 333.0f;
        bool ok = false;
        if (conv == "XYZ")
            ok = m.getAngleFromRotationMatrix_XYZ_3x3(a, b, c);
        else if (conv == "ZYX")
            ok = m.getAngleFromRotationMatrix_ZYX_3x3(a, b, c);
        else if (conv == "ZZYX")
            ok = m.getAngleFromRotationMatrix_ZZYX_3x3(a, b, c);
        else if (conv == "ZYZ")
            ok = m.getAngleFromRotationMatrix_ZYZ_3x3(a, b, c);
        else
            throw BadCommand{"unknown convention " + conv};
        answer(std::to_string(ok) + " " + num(a) + " " + num(b) + " " + num(c));
    } else if (op == "cvt" || op == "cvti") {
        kvoMat m = readMatrix(in);
        float x = readFloat(in), y = readFloat(in);
        if (op == "cvt") {
            float ox = 0, oy = 0;
            m.cvtPoint(x, y, &ox, &oy);
            answer(num(ox) + " " + num(oy));
        } else {
            int ox = 0, oy = 0;
            // The int arguments select the integer overload. The input is cut toward zero first:
            // 2.9 becomes 2 and -2.9 becomes -2.
            m.cvtPoint(int(x), int(y), &ox, &oy);
            answer(std::to_string(ox) + " " + std::to_string(oy));
        }
    } else if (op == "cvt3" || op == "cvti3") {
        kvoMat m = readMatrix(in);
        float x = readFloat(in), y = readFloat(in), z = readFloat(in);
        if (op == "cvt3") {
            float ox = 0, oy = 0;
            m.cvtPoint(x, y, z, &ox, &oy);
            answer(num(ox) + " " + num(oy));
        } else {
            int ox = 0, oy = 0;
            m.cvtPoint(int(x), int(y), int(z), &ox, &oy);
            answer(std::to_string(ox) + " " + std::to_string(oy));
        }
    } else if (op == "h4p") {
        // Sixteen numbers, four for each pair, are passed on in the order they were typed.
        float v[16];
        for (float& f : v)
            f = readFloat(in);
        kvoMatEstimatorH h;
        bool ok = h.estimate_by4P(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9], v[10], v[11],
                                  v[12], v[13], v[14], v[15]);
        answer(std::to_string(ok) + " " + mat(h));
    } else if (op == "hest" || op == "pest") {
        std::string method;
        in >> method;
        float threshold = readFloat(in);
        std::string text;
        if (op == "hest") {
            kvoMatCorrespH pairs;
            readPairsH(in, pairs);
            kvoMatEstimatorH h;
            // The same -7 marker as in sentinel(), so an estimator that gave up without writing a
            // result can be recognised in the answer.
            h.setDataIdentity(-7.0f);
            // Only the RANSAC call receives this counter; with the other methods the answer shows
            // -1 in its place.
            int count = -1;
            // Any name other than the first three runs RANSAC, so a misspelt method is not
            // reported.
            bool ok = method == "lsm"      ? h.estimate_byLSM(pairs)
                      : method == "fine"   ? h.estimate_byLSM_fine(pairs)
                      : method == "taubin" ? h.estimate_byTaubin(pairs)
                                           : h.estimate_byRANSAC_fine(pairs, threshold, &count);
            // This vector hides the input stream of the same name until the block ends, so
            // everything wanted from the line has to be read above.
            std::vector<bool> in(size_t(pairs.m_Count));
            // The inliers are judged afresh from the final matrix and the given threshold,
            // whichever method ran and even if it failed, so all the methods are measured alike.
            int inliers = judgeInliers(h, pairs, in, threshold);
            text = std::to_string(ok) + " " + mat(h) + " " + std::to_string(count) + " " +
                   std::to_string(inliers) + " " + flags(in);
        } else {
            kvoMatCorrespP pairs;
            readPairsP(in, pairs);
            kvoMatEstimatorP p;
            p.setDataIdentity(-7.0f);
            // No counter is passed here, so a pest answer has one field fewer than a hest answer:
            // the matrix is followed directly by the judged inliers.
            bool ok = method == "lsm"      ? p.estimate_byLSM(pairs)
                      : method == "fine"   ? p.estimate_byLSM_fine(pairs)
                      : method == "taubin" ? p.estimate_byTaubin(pairs)
                                           : p.estimate_byRANSAC_fine(pairs, threshold);
            std::vector<bool> in(size_t(pairs.m_Count));
            int inliers = judgeInliers(p, pairs, in, threshold);
            text = std::to_string(ok) + " " + mat(p) + " " + std::to_string(inliers) + " " + flags(in);
        }
        answer(text);
    } else if (op == "inliers") {
        kvoMat m = readMatrix(in);
        float threshold = readFloat(in);
        kvoMatCorrespH pairs;
        readPairsH(in, pairs);
        // judgeInliers gets a vector that already has one flag per pair.
        std::vector<bool> f(size_t(pairs.m_Count));
        int count = judgeInliers(m, pairs, f, threshold);
        answer(std::to_string(count) + " " + flags(f));
    } else if (op == "judgeh") {
        kvoMat m = readMatrix(in);
        answer(std::to_string(judgeHomography(m)));
    } else if (op == "hnorm") {
        kvoMatCorrespH pairs, out;
        readPairsH(in, pairs);
        kvoMat T, Tinv2;
        pairs.normalize(out, T, Tinv2);
        // The two matrices come first, then the number of pairs, then four numbers for each pair,
        // so the reader knows how much follows.
        std::string text = mat(T) + " " + mat(Tinv2) + " " + std::to_string(out.m_Count);
        for (int i = 0; i < out.m_Count; ++i)
            text += " " + num(out.m_SrcX[size_t(i)]) + " " + num(out.m_SrcY[size_t(i)]) + " " +
                    num(out.m_DstX[size_t(i)]) + " " + num(out.m_DstY[size_t(i)]);
        answer(text);
    } else if (op == "pnorm") {
        kvoMatCorrespP pairs, out;
        readPairsP(in, pairs);
        kvoMat T, Tinv2;
        pairs.normalize(out, T, Tinv2);
        std::string text = mat(T) + " " + mat(Tinv2) + " " + std::to_string(out.m_Count);
        // Each pair prints its three object coordinates and then its two image coordinates, the
        // order in which readPairsP() takes them.
        for (int i = 0; i < out.m_Count; ++i)
            text += " " + num(out.m_ObjX[size_t(i)]) + " " + num(out.m_ObjY[size_t(i)]) + " " +
                    num(out.m_ObjZ[size_t(i)]) + " " + num(out.m_ImgX[size_t(i)]) + " " +
                    num(out.m_ImgY[size_t(i)]);
        answer(text);
    } else if (op == "rand4" || op == "rand6") {
        int n = readInt(in);
        // Six slots serve both forms. Mind the argument order: the four-index call takes n last,
        // the six-index call takes it first.
        int v[6] = {0, 0, 0, 0, 0, 0};
        if (op == "rand4")
            getRandomIndex(v[0], v[1], v[2], v[3], n);
        else
            getRandomIndex(n, v[0], v[1], v[2], v[3], v[4], v[5]);
        std::string text;
        for (int k = 0; k < (op == "rand4" ? 4 : 6); ++k)
            text += (k ? " " : "") + std::to_string(v[k]);
        answer(text);
    } else if (op == "gen") {
        std::string what;
        in >> what;
        std::vector<float> v;
        // Skipping blanks before the end test lets a line end in spaces; otherwise readFloat would
        // be called once more and report a missing number.
        while (in >> std::ws, !in.eof())
            v.push_back(readFloat(in));
        // The count must match exactly, so surplus values are refused as well as missing ones.
        auto need = [&v](size_t n) {
            if (v.size() != n)
                throw BadCommand{"wrong number of values"};
        };
        if (what == "new") {
            // Puts a fresh generator in the place of the kept one, so later steps do not depend on
            // earlier commands.
            gen = kvoMatGeneratorP();
        } else if (what == "view") {
            need(1);
            gen.setMatView(v[0]);
        } else if (what == "view-scale") {
            need(1);
            gen.setMatViewScale(v[0]);
        } else if (what == "view-shift") {
            need(2);
            gen.setMatViewShift(v[0], v[1]);
        } else if (what == "camera" || what == "object") {
            need(6);
            if (what == "camera")
                gen.setMatCamera(v[0], v[1], v[2], v[3], v[4], v[5]);
            else
                gen.setMatObject(v[0], v[1], v[2], v[3], v[4], v[5]);
        } else if (what == "object-scale") {
            need(1);
            gen.setMatObjectScale(v[0]);
        } else if (what == "object-shift") {
            need(3);
            gen.setMatObjectShift(v[0], v[1], v[2]);
        } else if (what == "random-view") {
            need(2);
            gen.setMatViewRandom(v[0], v[1]);
        } else if (what == "random-camera" || what == "random-object") {
            // The bounds are six low and high pairs, three for the angles and then three for the
            // shifts: 0 10 20 30 puts the first angle in 0 to 10 and the second in 20 to 30.
            need(12);
            if (what == "random-camera")
                gen.setMatCameraRandom(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9], v[10],
                                       v[11]);
            else
                gen.setMatObjectRandom(v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], v[8], v[9], v[10],
                                       v[11]);
        } else if (what != "get") {
            // The name get falls through without changing anything; it only asks for the matrices
            // printed below.
            throw BadCommand{"unknown generator step " + what};
        }
        // The projection is rebuilt after each step, and the answer also carries the four matrices
        // kept in the generator, so a check can see which of them a step changed.
        kvoMat P;
        gen.getMat(P);
        answer(mat(P) + " " + mat(gen.m_View) + " " + mat(gen.m_CameraInv) + " " + mat(gen.m_Object) + " " +
               mat(gen.m_ObjectScale));
    } else {
        throw BadCommand{"unknown command " + op};
    }
}

} // namespace

// Reads commands until the input ends and then returns 0. The first bad line stops the run with
// status 2; answers printed before it have already been flushed.
int kvoRunMatrix() {
    kvoMatGeneratorP gen;
    std::string line;
    while (std::getline(std::cin, line)) {
        try {
            command(line, gen);
        } catch (const BadCommand& bad) {
            std::fprintf(stderr, "kvo-run mat: %s\n", bad.why.c_str());
            return 2;
        }
    }
    return 0;
}
