#!/usr/bin/perl
# The sounds in a recording: perl sounds.pl FILE [SKIP_MS]
# FILE is a wave file (16-bit PCM, channels averaged) or raw 16-bit mono at
# 44100 Hz, as parec records it. Prints a line per sound: its start and end
# in seconds from the file's start and its energy (the sum of the squared
# samples over the sound, divided by the rate, so that rates compare), the
# energy counted from SKIP_MS after its start on. A sound is a run of
# milliseconds louder than the threshold, with quiet gaps of less than 60 ms.
use strict;
use warnings;

my ($file, $skip_ms) = @ARGV;
$skip_ms //= 0;
open(my $in, '<:raw', $file) or die "$file: $!\n";
my $data = do { local $/; <$in> };
close $in;

my ($rate, $channels) = (44100, 1);
if (substr($data, 0, 4) eq 'RIFF') {
    my $pos = 12;
    my $body;
    while ($pos + 8 <= length $data) {
        my ($id, $size) = unpack('a4 V', substr($data, $pos, 8));
        if ($id eq 'fmt ') {
            (undef, $channels, $rate) = unpack('v v V', substr($data, $pos + 8, 8));
        } elsif ($id eq 'data') {
            $body = substr($data, $pos + 8, $size);
        }
        $pos += 8 + $size + ($size % 2);
    }
    die "$file: no data chunk\n" unless defined $body;
    $data = $body;
}

my @raw = unpack('s<*', $data);
my @samples;
for (my $i = 0; $i + $channels <= @raw; $i += $channels) {
    my $sum = 0;
    $sum += $raw[$i + $_] for 0 .. $channels - 1;
    push @samples, $sum / $channels;
}

my $threshold = 300;
my $window = int($rate / 1000);
my $gap = 60;
my @sounds;    # [first window, last window]
my $windows = int(@samples / $window);
for my $w (0 .. $windows - 1) {
    my $loud = 0;
    for my $i ($w * $window .. ($w + 1) * $window - 1) {
        if (abs($samples[$i]) > $threshold) { $loud = 1; last; }
    }
    next unless $loud;
    if (@sounds && $w - $sounds[-1][1] <= $gap) { $sounds[-1][1] = $w; }
    else { push @sounds, [$w, $w]; }
}

for my $s (@sounds) {
    my ($first, $end) = ($s->[0] * $window, ($s->[1] + 1) * $window);
    # The sound starts and ends at its first and last loud sample.
    $first++ while $first < $end && abs($samples[$first]) <= $threshold;
    $end-- while $end > $first && abs($samples[$end - 1]) <= $threshold;
    my ($energy, $counted) = (0, 0);
    my $from = $first + int($skip_ms * $rate / 1000);
    for my $i ($first .. $end - 1) {
        my $e = $samples[$i] * $samples[$i];
        $energy += $e;
        $counted += $e if $i >= $from;
    }
    printf "%.6f %.6f %.1f %.1f\n", $first / $rate, $end / $rate, $energy / $rate, $counted / $rate;
}
