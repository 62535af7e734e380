package brisklet.demo;

import java.awt.BorderLayout;
import java.awt.Color;
import java.awt.Font;
import java.awt.GridLayout;
import javax.swing.JFrame;
import javax.swing.JLabel;
import javax.swing.JPanel;
import javax.swing.SwingConstants;
import javax.swing.SwingUtilities;

/** A stand-in game for the demo: shows who started which version, and where. */
public final class DemoGame {
  public static void main(String[] args) {
    String player = option(args, "--username");
    String version = option(args, "--version");
    String gameDir = option(args, "--gameDir");
    SwingUtilities.invokeLater(() -> {
      JFrame frame = new JFrame("Brisklet 演示游戏 " + version);
      JPanel panel = new JPanel(new GridLayout(3, 1));
      panel.setBackground(new Color(88, 158, 62));
      panel.add(label("玩家: " + player, 28));
      panel.add(label("版本: " + version, 22));
      panel.add(label("游戏目录: " + gameDir, 16));
      frame.getContentPane().add(panel, BorderLayout.CENTER);
      frame.setDefaultCloseOperation(JFrame.EXIT_ON_CLOSE);
      frame.setSize(640, 360);
      frame.setLocationRelativeTo(null);
      frame.setVisible(true);
    });
  }

  private static JLabel label(String text, int size) {
    JLabel label = new JLabel(text, SwingConstants.CENTER);
    label.setFont(new Font(Font.SANS_SERIF, Font.BOLD, size));
    label.setForeground(Color.WHITE);
    return label;
  }

  private static String option(String[] args, String name) {
    for (int i = 0; i + 1 < args.length; i++) if (args[i].equals(name)) return args[i + 1];
    return "?";
  }
}
